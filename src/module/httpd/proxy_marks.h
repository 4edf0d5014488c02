#pragma once

// What the hooks note on Apache's request record.

#include "module/httpd/apache.h"

constexpr std::string_view kProxyFilePrefix = "proxy:";
constexpr const char* kProxyHandler = "proxy-server";

/// A note on the client's request while one of its fragments is looked up: the fragment's path or absolute URL.
/// Apache would mangle an absolute one that was given as the sub-request's URI.
constexpr const char* kFragmentNote = "ESI_REQUEST";

/// `kind` is PROXYREQ_PROXY or PROXYREQ_REVERSE.
inline void markProxyRequest(request_rec* r, int kind, std::string_view url)
{
    r->proxyreq = kind;
    r->filename = copyToPool(r->pool, std::string(kProxyFilePrefix).append(url));
    r->handler = kProxyHandler;
}

/// The URL of a proxy request; null for any other.
inline const char* proxyUrlOf(const request_rec* r)
{
    const bool marked = r->proxyreq != PROXYREQ_NONE && viewOf(r->filename).starts_with(kProxyFilePrefix);
    return marked ? r->filename + kProxyFilePrefix.size() : nullptr;
}
