#pragma once

#include "server_core/metadata.h"

#include <initializer_list>
#include <utility>

/// Puts these components in force for the calling thread, and no others.
inline void useServerMetadata(std::initializer_list<std::pair<std::string_view, std::string_view>> components)
{
    const auto server = std::make_shared<MetadataList>();
    for (const auto& [name, value] : components)
        server->setMetaData(name, value);
    publishMetadata(server, nullptr);
}
