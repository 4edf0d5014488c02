#pragma once

#include "module/proxy/origin_exchange.h"

/// The page that the child is serving.
struct Page {
    ClientRequest& client;
    const proxy_server_conf& conf;
    const Route& route;         ///< Where the client's request was routed.
    OriginExchange& exchange;   ///< The fetch of the template, after any redirects.
    std::size_t recordingLimit; ///< The most bytes of one body that are held in memory.
};
