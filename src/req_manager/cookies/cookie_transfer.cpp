#include "req_manager/cookies/cookies.h"
#include "req_manager/cookies/set_cookie.h"
#include "req_manager/http/http_headers.h"
#include "utils/debug_log.h"

void HttpHeaders::transferRespCookies(const HttpHeaders& response, bool secureRequest)
{
    DEBUG_DETAIL(HTTPPARSER, "HttpHeaders.transferRespCookies\n");
    if (!response.hasSetCookie())
        return;

    const std::string_view host = getValue(HeaderId::Host);
    const time_t now = std::time(nullptr);
    Cookies jar(getValue(HeaderId::Cookie));
    for (const std::string& value : response.retrieve(HeaderId::SetCookie)) {
        const std::optional<SetCookie> cookie = SetCookie::parse(value, host);
        if (!cookie)
            continue;
        if (cookie->checkExpire(now)) {
            if (!cookie->getName().empty())
                jar.delByName(cookie->getName());
        } else if (cookie->checkDomain(host)) {
            if (cookie->checkSecure(secureRequest))
                jar.insert(cookie->getValuePair(), /* allowDuplicate */ false);
            else
                insert(HeaderId::SetCookie, value);
        }
    }

    // The jar stands for the first Cookie header only.
    Occurrences& cookieHeaders = slot(HeaderId::Cookie);
    if (!cookieHeaders.empty())
        cookieHeaders.pop_front();
    if (jar.getNum() > 0)
        cookieHeaders.push_front(jar.print());
}
