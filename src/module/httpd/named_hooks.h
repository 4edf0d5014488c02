#pragma once

// Functions that modules offer each other by name, as APR optional functions. The first argument of each is the
// request or the server.

#include "module/httpd/apache.h"

#include <apr_optional.h>

template <typename Signature>
struct NamedHook {
    const char* name;
};

// Another module may serve these. A status other than DECLINED replaces ours.
constexpr NamedHook<int(server_rec*, apr_pool_t*)> kProxyInitHook{"ap::mod_proxy::init"};
constexpr NamedHook<int(request_rec*, const char* url)> kCanonHook{"ap::mod_frag::canon"};
constexpr NamedHook<int(request_rec*, const char* url, const char* scheme)> kHandlerHook{"ap::mod_frag::handler"};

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

/// DECLINED when nobody serves the hook.
template <typename Signature, typename... Arguments>
int runNamedHook(NamedHook<Signature> hook, Arguments... arguments)
{
    auto* function = reinterpret_cast<Signature*>(apr_dynamic_fn_retrieve(hook.name));
    return function ? function(arguments...) : DECLINED;
}
