#pragma once

#include "module/host/page.h"
#include "server_core/icap_info.h"

/// Serves one of the engine's fetch texts, and returns the record that answers it. Every failure becomes a response
/// with a whole status line; only an empty text gets an empty record. `secure` asks for TLS towards another host.
std::unique_ptr<icapInfo> esiFragmentRequest(const Page& page, std::string_view fetchText, bool secure);
