#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

/// One Set-Cookie value: its pair and the options Domain, Path, Secure and Expires.
class SetCookie {
public:
    /// `host` is the Host value of the request that was answered. Nothing for a refused cookie: no host, no '=' in
    /// the pair, more than nine options, or a domain that `getValidDomain` refuses.
    static std::optional<SetCookie> parse(std::string_view text, std::string_view host);

    /// Whether the cookie applies to that Host value. Its path never limits it.
    bool checkDomain(std::string_view host) const;

    /// Whether the cookie may travel with a request that is, or is not, secure.
    bool checkSecure(bool secureRequest) const { return !m_secure || secureRequest; }

    /// Whether the cookie has expired at `now`. One with an unreadable date has.
    bool checkExpire(time_t now) const;

    /// "name=value", as written.
    const std::string& getValuePair() const { return m_pair; }
    std::string_view getName() const;
    std::string_view getValue() const;
    const std::string& getPath() const { return m_path; }
    const std::string& getDomain() const { return m_domain; }

private:
    SetCookie() = default;

    bool setOption(std::string_view option);
    bool setDomain(std::string_view name);

    std::string m_pair;
    std::string m_path = "/";
    std::string m_domain;
    std::optional<time_t> m_expires;
    bool m_secure = false;
};
