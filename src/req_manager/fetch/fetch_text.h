#pragma once

#include "req_manager/fetch/include.h"

#include <optional>
#include <string>
#include <string_view>

class HttpHeaders;

/// What a fetch takes from the page that it is made for.
struct FetchingPage {
    const HttpHeaders& clientRequest;
    std::string_view clientAddress;
    std::string_view extraLines; ///< Whole header lines, from our own code.
    bool hostHasFailAction = true;
};

/// The HTTP/1.0 request that the host is to send, entity included. Whatever the texts hold, none adds a line or ends
/// the target early. Nothing when the include's host holds a blank or a control byte.
std::optional<std::string> writeFetchText(const Include& include, const FetchingPage& page);
