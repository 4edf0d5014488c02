#pragma once

#include <string>

/// The X-Ombrix-Debug value with which the host turns a page's debugging on. It holds the secret `debug_marker`, so it
/// is never sent to an origin.
std::string hostDebugHeaderValue();
