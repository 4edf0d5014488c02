/*
 * Changes the client's response for a page's functions: its headers, its redirect and how long it
 * may be kept. Each function looks up its target through `BuiltInServices` and returns false when
 * there is none. Two of them act on the root's response, while `setRedirect` writes to the headers
 * of the calling document.
 */
#include "markup/builtins/response_functions.h"

#include "markup/messages.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/http/http_status.h"
#include "server_core/icap_info.h"

#include <algorithm>

namespace markup::builtins {

namespace {

// Only printed in message [2037]; the cut itself goes by `kMaxNameAndValue`.
constexpr int kAdvertisedHeaderSize = 65536;
constexpr std::size_t kMaxNameAndValue = 65532;
constexpr std::size_t kMaxLocation = 65534;
constexpr int32_t kUncacheableTtl = -1;

} // namespace

bool addHeader(std::string_view name, std::string_view value, Dialect dialect, BuiltInServices& services)
{
    HttpHeaders* headers = services.rootResponseHeaders();
    if (!headers)
        return false;
    if (name.size() + value.size() > kMaxNameAndValue) {
        services.debug().addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Warning, Message::kHeaderTruncated,
                                kAdvertisedHeaderSize);
        // The name uses up room but is not cut itself: 32 bytes of name leave 65500 for the value
        // in the first generation, else 65501. A name that fills the room leaves an empty value.
        const std::size_t room = dialect == Dialect::FirstGeneration ? kMaxNameAndValue : kMaxNameAndValue + 1;
        value = value.substr(0, room - std::min(name.size(), room));
    }
    headers->addHeader(name, value);
    return true;
}

bool setRedirect(std::string_view url, BuiltInServices& services)
{
    // Set before the lookup, so the 302 stands even when the result is false.
    services.setResponseCode(HttpStatus::MovedTemporarily);
    HttpHeaders* headers = services.responseHeaders();
    if (headers)
        headers->setLocation(url.substr(0, kMaxLocation));
    return headers != nullptr;
}

bool addCacheBustingHeader(BuiltInServices& services)
{
    icapInfo* record = services.rootRecord();
    if (record)
        record->downstreamTtl = kUncacheableTtl;
    return record != nullptr;
}

} // namespace markup::builtins
