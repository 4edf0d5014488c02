#pragma once

// Apache ends a child by calling `exit`, if need be from a signal handler, while the engine's workers run on. The
// libraries' static destructors would free what the workers use, and an interrupted allocation would never give up
// its lock. So the child leaves without either.

#include "module/httpd/apache.h"

/// Call once in a new child, when Apache has set its signal handlers.
void prepareChildExit(apr_pool_t* childPool);

/// While one lives, as the engine starts or serves a page, a signal to stop ends the child on the spot.
class EngineAtWork {
public:
    EngineAtWork();
    ~EngineAtWork();
    EngineAtWork(const EngineAtWork&) = delete;
    EngineAtWork& operator=(const EngineAtWork&) = delete;
};
