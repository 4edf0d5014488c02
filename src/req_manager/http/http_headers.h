#pragma once

#include "req_manager/http/header_fields.h"
#include "utils/allocators/pooled_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DDict;

struct ParamValuePair {
    std::string name;
    std::string value;

    bool operator==(const ParamValuePair&) const = default;
};

/// One HTTP message less its body: a client request, an origin's response, or the request that a fetch describes.
/// It belongs to one request and has no lock. No value is empty, and none holds CR, LF or NUL.
class HttpHeaders : public VCX::PooledObject<HttpHeaders> {
public:
    /// The values of one header. Those of `HeaderId::Unknown` are whole lines: name, colon and value.
    using Occurrences = std::list<std::string>;

    /// Decides whether a header line is copied. `name` is the table's or, for an unknown header, the line's own.
    using LineFilter = std::function<bool(HeaderId id, std::string_view name)>;

    /// Adds an occurrence, with blanks for CR, LF and NUL. An empty value and the two empty-line ids are dropped.
    /// The last Content-Type wins, and the first Location: a message has one. Set-Cookie and the metadata headers
    /// keep their order; of any other header, a, b, c read back as a, c, b.
    void insert(HeaderId id, std::string_view value);

    /// `insert` by name: a header that is not in the table is stored as the line "name: value".
    /// A name that is no token is dropped.
    void addHeader(std::string_view name, std::string_view value);

    const Occurrences& retrieve(HeaderId id) const { return m_slots[static_cast<std::size_t>(id)]; }
    const Occurrences& getUnknownHeadersList() const { return retrieve(HeaderId::Unknown); }

    /// The first occurrence; empty when the header is absent.
    std::string_view getValue(HeaderId id) const;
    bool has(HeaderId id) const { return !retrieve(id).empty(); }
    bool hasSetCookie() const { return has(HeaderId::SetCookie); }

    void clearHeader(HeaderId id) { slot(id).clear(); }

    /// Moves Location, Set-Cookie, WWW-Authenticate and X-Ombrix-Refetch-Content out of a fragment's response,
    /// behind this message's own. A Location is moved only when this message has none; else it is dropped.
    void addChildHdrs(HttpHeaders& child);

    /// Makes `url` the only Location: that of a redirect that this message's request has just made its own.
    /// An empty `url` changes nothing.
    void setLocation(std::string_view url);

    /// Moves the Location of a fragment whose redirect has just become this message's status in place of this
    /// message's own. Without one, this message keeps its own.
    void takeLocation(HttpHeaders& child);

    /// The header lines that are passed on, in table order, and the empty line after them; each ends with CRLF.
    /// Headers that the writer of a message makes itself (Host, Date, Content-Type and the like) are left out.
    std::string cloneHeaders(bool skipCacheControl, bool forAppServer = false, const LineFilter& keep = {}) const;

    /// Applies the Set-Cookie headers of `response` to this request's Cookie header, so that fragments get the
    /// cookies that the page's origin has just set.
    void transferRespCookies(const HttpHeaders& response, bool secureRequest);

    /// Sets `REQUEST_PATH`, `REQUEST_METHOD` and the header variables. A header that `environment` already has
    /// gains this message's values.
    void populatePyDict(DDict& environment) const;

    /// Sets `QUERY_STRING`, if there is a query.
    void populateQSDict(DDict& environment) const;

    /// Writes the message to the debug log, at verbose level, less the values of credentials and cookies.
    void print() const;

    /// The number that a parsed Content-Length line gave: 0 for text that is no number. `insert` does not change it.
    std::optional<int32_t> getContentLength() const { return m_contentLength; }
    bool gotContentLength() const { return m_contentLength.has_value(); }

    /// Of several lengths, the first that is not 0 holds.
    void addContentLength(int32_t length);

    float getVersion() const { return m_version; }
    /// Anything below 1.0 is stored as 0.9, anything above 1.1 as 1.1.
    void setVersion(float version);
    uint32_t getMinorVersion() const { return m_minorVersion; }
    void setMinorVersion(uint32_t minorVersion) { m_minorVersion = minorVersion; }

    int32_t getCode() const { return m_code; }
    void setCode(int32_t code) { m_code = code; }

    HttpMethod getMethod() const { return m_method; }
    std::string_view getMethodString() const { return methodName(m_method); }
    void setMethod(HttpMethod method) { m_method = method; }

    // Each of these texts is empty when the message has none.
    const std::string& getPath() const { return m_path; }
    void setPath(std::string_view path) { m_path = path; }
    /// Without the '?'.
    const std::string& getQueryString() const { return m_queryString; }
    void setQueryString(std::string_view query) { m_queryString = query; }
    /// Scheme, Host and path of a parsed request that has a Host; never the query.
    const std::string& getUri() const { return m_uri; }
    void setUri(std::string uri) { m_uri = std::move(uri); }
    const std::string& getEntity() const { return m_entity; }
    void setEntity(std::string entity) { m_entity = std::move(entity); }

    /// The query's name=value pairs in order, not unescaped.
    std::vector<ParamValuePair> getQueryParameters() const;

    /// With legacy coding a '+' in a query or session value stays a '+'.
    void setLegacyUrlCoding(bool legacy) { m_legacyUrlCoding = legacy; }

private:
    Occurrences& slot(HeaderId id) { return m_slots[static_cast<std::size_t>(id)]; }

    std::array<Occurrences, numHeaders> m_slots;
    std::string m_path;
    std::string m_queryString;
    std::string m_uri;
    std::string m_entity;
    std::optional<int32_t> m_contentLength;
    float m_version = 0;
    uint32_t m_minorVersion = 0;
    int32_t m_code = 0;
    HttpMethod m_method = HttpMethod::MetadataUpdate;
    bool m_legacyUrlCoding = false;
};
