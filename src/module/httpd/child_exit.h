#pragma once

// Apache ends a child by calling `exit`, if need be from a signal handler, while the engine's workers run on. The
// libraries' static destructors would free what the workers use, and an interrupted allocation would never give up
// its lock. So the child leaves without either.

#include "module/httpd/apache.h"

/// Call once in a new child, when Apache has set its signal handlers.
void prepareChildExit(apr_pool_t* childPool);

/// While one lives, a signal to stop ends the child on the spot.
class ServingPage {
public:
    ServingPage();
    ~ServingPage();
    ServingPage(const ServingPage&) = delete;
    ServingPage& operator=(const ServingPage&) = delete;
};
