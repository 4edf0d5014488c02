#pragma once

#include "pyemul/dobject.h"

#include <unordered_map>

/// Frees the lists and dictionaries that a page has made to contain themselves, which counting alone never would.
///
/// Only a keyed assignment can close such a circle, so all of a page's go through the one registry of its root request.
/// The registry remembers each container that was given a container, and empties them all when it is destroyed.
class ContainerRegistry {
public:
    ContainerRegistry() = default;
    ContainerRegistry(const ContainerRegistry&) = delete;
    ContainerRegistry& operator=(const ContainerRegistry&) = delete;
    ~ContainerRegistry();

    /// `container{key} = value`: sets a dictionary's entry, or replaces a list's item at an integer key. Adds
    /// references of its own. False, and nothing changes, for any other container or key and outside the list.
    bool assignItem(DObject* container, DObject* key, DObject* value);

private:
    std::unordered_map<DObject*, Ref<DObject>> m_containers;
};
