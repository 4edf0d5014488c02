#pragma once

// Apache's headers, in the order that they need, and the module's record.

#include "module/config/server_config.h"

// clang-format off
#include <httpd.h>
#include <http_config.h>
#include <http_connection.h>
#include <http_core.h>
#include <http_log.h>
#include <http_protocol.h>
#include <http_request.h>
#include <apr_strings.h>
// clang-format on

extern "C" {
extern module __attribute__((visibility("default"))) frag_module;
APLOG_USE_MODULE(frag);
}

inline proxy_server_conf& configOf(const server_rec* server)
{
    return *static_cast<proxy_server_conf*>(ap_get_module_config(server->module_config, &frag_module));
}

/// Apache's texts may be null.
inline std::string_view viewOf(const char* text)
{
    return text ? text : "";
}

inline char* copyToPool(apr_pool_t* pool, std::string_view text)
{
    return apr_pstrmemdup(pool, text.empty() ? "" : text.data(), text.size());
}
