#pragma once

#include "module/config/server_config.h"

/// Starts the engine in a new child, with its files under the server root: conf/tsis.conf, logs/dbg_tsis.log and
/// libexec. The calling thread is the engine's host from then on. Nothing ever stops the engine.
/// False, after saying so on standard error, when it cannot start.
[[nodiscard]] bool startEngine(const std::string& serverRoot, const proxy_server_conf& conf);
