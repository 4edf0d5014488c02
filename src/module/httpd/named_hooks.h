#pragma once

// Functions that modules offer each other by name, as APR optional functions. The first argument of each is the
// request or the server.

#include "module/httpd/apache.h"

#include <apr_optional.h>

#include <type_traits>

template <typename Signature>
struct NamedHook {
    const char* name;
};

// Another module may serve these. A status other than DECLINED replaces ours.
constexpr NamedHook<int(server_rec*, apr_pool_t*)> kProxyInitHook{"ap::mod_proxy::init"};
constexpr NamedHook<int(request_rec*, const char* url)> kCanonHook{"ap::mod_frag::canon"};
constexpr NamedHook<int(request_rec*, const char* url, const char* scheme)> kHandlerHook{"ap::mod_frag::handler"};

// And these, for each exchange with an origin.
/// The port for a URL that names none, or DECLINED.
constexpr NamedHook<int(request_rec*)> kDestinationPortHook{"ap::mod_proxy::http::handler::set_destport"};
/// Sees the connected socket and "host:port". A text in place of null refuses the connection.
constexpr NamedHook<const char*(request_rec*, int socket, const char* peer)> kNewConnectionHook{
    "ap::mod_proxy::http::handler::new_connection"};
/// The whole line to send in place of our Host line, or null. `portText` is null for port 80.
constexpr NamedHook<const char*(request_rec*, const char* host, int port, const char* portText)> kHostHeaderHook{
    "ap::mod_proxy::http::handler::write_host_header"};

// We serve these.
constexpr NamedHook<int(request_rec*, const char* url)> kHttpCanonHook{"ap::mod_frag::http::canon"};
constexpr NamedHook<int(request_rec*, const char* url)> kHttpHandlerHook{"ap::mod_frag::http::handler"};
constexpr NamedHook<int(request_rec*, int status, const char* message)> kErrorHook{"ap::mod_frag::error"};

/// Serves the hook until Apache next reads its configuration.
template <typename Signature>
void serveNamedHook(NamedHook<Signature> hook, Signature* function)
{
    apr_dynamic_fn_register(hook.name, reinterpret_cast<apr_opt_fn_t*>(function));
}

/// DECLINED, or a null text, when nobody serves the hook.
template <typename Result, typename... Parameters, typename... Arguments>
Result runNamedHook(NamedHook<Result(Parameters...)> hook, Arguments... arguments)
{
    if (apr_opt_fn_t* function = apr_dynamic_fn_retrieve(hook.name))
        return reinterpret_cast<Result (*)(Parameters...)>(function)(arguments...);
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else
        return DECLINED;
}
