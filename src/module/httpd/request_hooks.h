#pragma once

// The road of a request through Apache's phases. A proxy request has the file name "proxy:" + URL and the handler
// "proxy-server". CONNECT and ftp are left to the stock proxy modules.

#include "module/httpd/apache.h"

/// Makes a request for an absolute URL of another server a proxy request.
int detectProxyRequest(request_rec* r) noexcept;
/// Applies the ProxyPass routes. A fragment's sub-request without a route ends here, with 404.
int translateProxyPass(request_rec* r) noexcept;
/// Keeps Apache from looking for a proxy request's file.
int mapProxyRequest(request_rec* r) noexcept;
/// Brings a proxy request's file name into its canonical form.
int fixupProxyUrl(request_rec* r) noexcept;
int fragProxyHandler(request_rec* r) noexcept;

/// Offers other modules our named hooks.
void fragAddModule();
