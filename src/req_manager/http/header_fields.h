#pragma once

// The tables that give header names and request methods their numbers. Both are complete at compile time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// A row of `httpHeaders`. Rows that no code singles out have no enumerator.
enum class HeaderId : uint8_t {
    EmptyLineLf = 0,
    EmptyLineCrLf = 1,
    Accept = 2,
    AcceptCharset = 3,
    AcceptEncoding = 4,
    AcceptLanguage = 5,
    Authorization = 6,
    CacheControl = 7,
    ContentLength = 8,
    ContentLocation = 9,
    ContentType = 10,
    Cookie = 11,
    Date = 12,
    Host = 13,
    IfModifiedSince = 14,
    LastModified = 15,
    Location = 16,
    Referer = 17,
    Server = 18,
    SetCookie = 19,
    TE = 20,
    UserAgent = 21,
    WwwAuthenticate = 22,
    TsisTimestamp = 23,
    Debug = 24,
    MdComponent = 59,
    MdComponent3 = 60,
    RefetchContent = 61,
    RequestId = 62,
    SessionInfo = 63,
    SessionInfoOverride = 64,
    Unknown = 65, ///< Every header that is not in the table.
};

/// A row of `requestMethods`.
enum class HttpMethod : int8_t {
    None = -1, ///< The message is a response.
    MetadataUpdate,
    Connect,
    Delete,
    Get,
    Head,
    Options,
    Post,
    Put,
    Trace,
    Unknown, ///< Every other method; its name is empty.
};

constexpr std::size_t numHeaders = static_cast<std::size_t>(HeaderId::Unknown) + 1;
constexpr std::size_t numMethods = static_cast<std::size_t>(HttpMethod::Unknown) + 1;

/// Every header, in table order.
constexpr auto kAllHeaderIds = [] {
    std::array<HeaderId, numHeaders> ids{};
    for (std::size_t row = 0; row < numHeaders; ++row)
        ids[row] = static_cast<HeaderId>(row);
    return ids;
}();

namespace VCX {

struct HttpHeaderFieldAttrs {
    /// Who is given the header when a message's lines are copied (`HttpHeaders::cloneHeaders`).
    enum class CopiedTo : uint8_t { All, AppServerOnly, AllButAppServer, Nobody };

    std::string_view name;
    CopiedTo copiedTo = CopiedTo::All;
};

} // namespace VCX

/// The Content-Type of a posted form, and of an include's entity.
constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

const VCX::HttpHeaderFieldAttrs& headerField(HeaderId id);

/// Empty for `Unknown` and `None`.
std::string_view methodName(HttpMethod method);

/// The header of that name, whatever its case; `Unknown` when there is none.
HeaderId extFindHeaderElement(std::string_view name);

/// The method of that name, whatever its case; `Unknown` when there is none.
HttpMethod findRequestMethod(std::string_view name);
