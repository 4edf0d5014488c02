#pragma once

// The engine's runtime: debug log, configuration and the three thread factories.

#include "scheduler/thread_state.h"

#include <string>

struct RuntimeOptions {
    RequestHooks hooks;
    std::string configPath = "/usr/local/ombrix/etc/tsis.conf";       ///< A missing file leaves the defaults.
    std::string debugLogPath = "/usr/local/ombrix/logs/dbg_tsis.log"; ///< Standard error when it cannot be opened.
};

/// Opens the debug log, reads the configuration (globalConfig) and starts the workers; the calling thread is the
/// host from now on, and serves mainCWorkQ. False, with no worker left running, when a thread cannot be created.
[[nodiscard]] bool startRuntime(const RuntimeOptions& options);

/// Opens the debug log again at its path, as after the file has been moved aside.
void reopenDebugLog();

/// For tests: runs what is still queued, joins the workers, and empties the work queue and the metadata.
/// No job may be blocked. The runtime can then be started again. A server never stops it.
void stopRuntime();
