#pragma once

#include "module/client_request.h"
#include "module/config/server_config.h"

/// Answers a client's request: fetches its page along `route`, and passes it through or has the engine process it.
/// Throws ProxyError, with nothing written, when the page cannot be fetched.
void ap_proxy_http_handler(ClientRequest& client, const proxy_server_conf& conf, const Route& route);
