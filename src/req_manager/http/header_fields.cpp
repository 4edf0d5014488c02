#include "req_manager/http/header_fields.h"

#include "utils/text/ascii.h"

#include <algorithm>

namespace {

using VCX::HttpHeaderFieldAttrs;
using enum HttpHeaderFieldAttrs::CopiedTo;

/// A row's place is its `HeaderId`.
constexpr std::array<HttpHeaderFieldAttrs, numHeaders> httpHeaders = {{
    {"\n"},
    {"\r\n"},
    {"Accept"},
    {"Accept-Charset"},
    {"Accept-Encoding", AppServerOnly},
    {"Accept-Language"},
    {"Authorization"},
    {"Cache-Control"},
    {"Content-Length", AppServerOnly},
    {"Content-Location"},
    {"Content-Type", AppServerOnly},
    {"Cookie"},
    {"Date", AppServerOnly},
    {"Host", AppServerOnly},
    {"If-Modified-Since", AppServerOnly},
    {"Last-Modified", AppServerOnly},
    {"Location"},
    {"Referer"},
    {"Server", AppServerOnly},
    {"Set-Cookie"},
    {"TE", AppServerOnly},
    {"User-Agent"},
    {"WWW-Authenticate"},
    {"X-Ombrix-Tsis-Timestamp"},
    {"X-Ombrix-Debug"},
    {"X-Ombrix-KW-Base-Path", AllButAppServer},
    {"X-Ombrix-KW-Context-Id", AllButAppServer},
    {"X-Ombrix-KW-Context-Path", AllButAppServer},
    {"X-Ombrix-KW-Ers-Request-Timeout", Nobody},
    {"X-Ombrix-KW-Fake-Request", AllButAppServer},
    {"X-Ombrix-KW-Corvo-Auth-Token", AllButAppServer},
    {"X-Ombrix-KW-CState-Attrib-Idle-Timeout", Nobody},
    {"X-Ombrix-KW-CState-Attrib-Size-Limit", Nobody},
    {"X-Ombrix-KW-CState-Context-Id", Nobody},
    {"X-Ombrix-KW-CState-Ers-Lock-Timeout", Nobody},
    {"X-Ombrix-KW-Log-Id", AllButAppServer},
    {"X-Ombrix-KW-Proxy-Port", AllButAppServer},
    {"X-Ombrix-KW-Remote-Client-Addr", AllButAppServer},
    {"X-Ombrix-KW-Req-Id", AllButAppServer},
    {"X-Ombrix-KW-Response-Server-Name", AllButAppServer},
    {"X-Ombrix-KW-Session-Cache-Entries-Max", Nobody},
    {"X-Ombrix-KW-Session-Context-Id", Nobody},
    {"X-Ombrix-KW-Session-Current-Key", Nobody},
    {"X-Ombrix-KW-Session-Encoded-Ip-Munge0", Nobody},
    {"X-Ombrix-KW-Session-Encoded-Ip-Munge1", Nobody},
    {"X-Ombrix-KW-Session-Id-Alt-Encode", Nobody},
    {"X-Ombrix-KW-Session-Manager-Type", Nobody},
    {"X-Ombrix-KW-Session-Optimistic-Read", Nobody},
    {"X-Ombrix-KW-Session-Optimistic-Read-Maxage", Nobody},
    {"X-Ombrix-KW-Session-Optimistic-Write", Nobody},
    {"X-Ombrix-KW-Session-Owner-Ip", Nobody},
    {"X-Ombrix-KW-Session-Owner-Region", Nobody},
    {"X-Ombrix-KW-Session-Region", Nobody},
    {"X-Ombrix-KW-Session-Size-Limit", Nobody},
    {"X-Ombrix-KW-Session-Timeout", Nobody},
    {"X-Ombrix-KW-Session-Url-Rewriting", Nobody},
    {"X-Ombrix-KW-Session-Use-Cookies", Nobody},
    {"X-Ombrix-KW-Tunnel-Ip", Nobody},
    {"X-Ombrix-KW-Tunnel-Region-Hop"},
    {"X-Ombrix-MD-Component"},
    {"X-Ombrix-MD-Component3"},
    {"X-Ombrix-Refetch-Content"},
    {"X-Ombrix-Request-ID"},
    {"X-Ombrix-Session-Info"},
    {"X-Ombrix-Session-Info-Override"},
    {""},
}};

/// A row's place is its `HttpMethod`.
constexpr std::array<std::string_view, numMethods> requestMethods = {
    "OMBRIX_METADATA_UPDATE", "CONNECT", "DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT", "TRACE", "",
};

/// Shorter names first: most steps of a search are then decided by the length alone.
constexpr bool sortsBefore(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return std::ranges::lexicographical_compare(a, b, {}, ascii::toLower, ascii::toLower);
}

constexpr std::string_view nameOfRow(HeaderId id)
{
    return httpHeaders[static_cast<std::size_t>(id)].name;
}

constexpr auto kSearchOrder = [] {
    auto rows = kAllHeaderIds;
    std::ranges::sort(rows, sortsBefore, nameOfRow);
    return rows;
}();

} // namespace

const HttpHeaderFieldAttrs& headerField(HeaderId id)
{
    return httpHeaders[static_cast<std::size_t>(id)];
}

std::string_view methodName(HttpMethod method)
{
    return method == HttpMethod::None ? "" : requestMethods[static_cast<std::size_t>(method)];
}

HeaderId extFindHeaderElement(std::string_view name)
{
    const auto row = std::ranges::lower_bound(kSearchOrder, name, sortsBefore, nameOfRow);
    const bool found = row != kSearchOrder.end() && ascii::equalsIgnoreCase(nameOfRow(*row), name);
    return found ? *row : HeaderId::Unknown;
}

HttpMethod findRequestMethod(std::string_view name)
{
    for (std::size_t row = 0; row < numMethods; ++row) {
        if (ascii::equalsIgnoreCase(requestMethods[row], name))
            return static_cast<HttpMethod>(row);
    }
    return HttpMethod::Unknown;
}
