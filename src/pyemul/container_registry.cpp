#include "pyemul/container_registry.h"

#include "pyemul/values.h"

namespace {

bool storeItem(DObject* container, DObject* key, DObject* value)
{
    if (DDict* dict = asDDictOrNull(container))
        return dict->setItem(key, value) == 0;
    DList* list = asDListOrNull(container);
    const DInt* index = asDIntOrNull(key);
    return list && index && list->setItem(index->asLong(), shareRef(value)) == 0;
}

} // namespace

ContainerRegistry::~ContainerRegistry()
{
    for (const auto& [address, container] : m_containers) {
        if (DDict* dict = container->asDDict())
            dict->clear();
        else
            container->asDList()->clear();
    }
}

bool ContainerRegistry::assignItem(DObject* container, DObject* key, DObject* value)
{
    if (!storeItem(container, key, value))
        return false;
    if (key->isContainer() || (value && value->isContainer()))
        m_containers.try_emplace(container, shareRef(container));
    return true;
}
