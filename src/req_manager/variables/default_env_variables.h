#pragma once

#include <array>
#include <string_view>

/// The environment variables that count as standard, in the order that a debugging block lists them.
constexpr std::array<std::string_view, 16> defaultEnvVariables = {
    "GEO",
    "HTTP_ACCEPT",
    "HTTP_ACCEPT_CHARSET",
    "HTTP_ACCEPT_ENCODING",
    "HTTP_ACCEPT_LANGUAGE",
    "HTTP_CONTENT_LENGTH",
    "HTTP_CONTENT_LOCATION",
    "HTTP_CONTENT_TYPE",
    "HTTP_COOKIE",
    "HTTP_HOST",
    "HTTP_REFERER",
    "HTTP_USER_AGENT",
    "QUERY_STRING",
    "REMOTE_ADDR",
    "REQUEST_METHOD",
    "REQUEST_PATH",
};
