#pragma once

#include "module/proxy/header_table.h"
#include "server_core/metadata.h"

/// What a client sets for its own request: elements such as `<md name="vcx-allow-xslt">off</md>` in its first
/// X-Ombrix-MD-Component header. A malformed element is skipped; one over 256 characters ends the reading.
std::unique_ptr<MetadataList> setRequestMetadata(const HeaderTable& requestHeaders);

/// Reads 48 hexadecimal digits of a triple-DES key and, after white space, 16 of its initial vector.
/// For any other text it logs why, and gives nothing.
std::optional<std::array<uint8_t, 32>> parseDes3Key(std::string_view text);
