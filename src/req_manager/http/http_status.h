#pragma once

#include <string_view>

/// The statuses that the engine singles out. A status is a plain number, since origins and pages may set any.
namespace HttpStatus {

constexpr int Ok = 200;
constexpr int NoContent = 204;
constexpr int PartialContent = 206;
constexpr int MultipleChoices = 300;
constexpr int MovedPermanently = 301;
constexpr int MovedTemporarily = 302;
constexpr int NotModified = 304;
constexpr int BadRequest = 400;
constexpr int Unauthorized = 401;
constexpr int NotFound = 404;
constexpr int InternalServerError = 500;
constexpr int BadGateway = 502;

/// On a status line.
constexpr std::size_t kDigits = 3;

constexpr bool isSuccess(int status)
{
    return status >= Ok && status < MultipleChoices;
}

/// The two redirects that the engine and the proxy act on.
constexpr bool isRedirect(int status)
{
    return status == MovedPermanently || status == MovedTemporarily;
}

/// Whether a response may end with this status.
constexpr bool isFinal(int status)
{
    return status >= Ok && status <= 999;
}

} // namespace HttpStatus

/// The reason phrases of HTTP status codes.
struct httpStatus {
    /// Empty for a code that has no phrase, whatever its value.
    static std::string_view getString(int code);
};
