/*
 * Reads an item of a sequence by an integer key; another key gives null.
 */
#include "pyemul/dsequence.h"

#include "pyemul/dint.h"

Ref<DObject> DSequence::getObjItem(DObject* key)
{
    const DInt* index = asDIntOrNull(key);
    return index ? getSeqItem(index->asLong()) : nullptr;
}
