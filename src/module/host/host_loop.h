#pragma once

#include "module/host/page.h"

/// Writes a template's arrival to the module log, which must be on.
void logTemplate(const Page& page, const ProcessingChoice& choice, std::string_view response);

/// Has the engine process the page, whose head has been read, and writes the result to the client. Meanwhile the
/// calling thread is the engine's host: it fetches what the engine asks for and keeps what it offers.
/// Throws ProxyError only when the template cannot be read, before the engine has heard of it.
void doEsiMagic(const Page& page, const ProcessingChoice& choice, std::unique_ptr<MetadataList> requestMetadata);
