#include "pyemul/string_functions.h"

#include "pyemul/values.h"

#include <algorithm>

namespace VCX::ESI::Functions {

namespace {

Ref<DString> joinBytes(std::string_view separator, std::string_view bytes)
{
    Ref<DString> result = DString::newUnfilled(bytes.size() + (bytes.size() - 1) * separator.size());
    if (!result)
        return nullptr;
    char* out = result->data();
    *out++ = bytes.front();
    for (const char byte : bytes.substr(1)) {
        out = std::ranges::copy(separator, out).out;
        *out++ = byte;
    }
    return result;
}

Ref<DString> joinItems(std::string_view separator, std::span<const Ref<DObject>> items)
{
    uint64_t size = (items.size() - 1) * separator.size();
    for (const Ref<DObject>& item : items) {
        if (!asDStringOrNull(item.get()))
            return nullptr;
        size += item->getSize();
    }
    Ref<DString> result = DString::newUnfilled(size);
    if (!result)
        return nullptr;
    char* out = std::ranges::copy(textOf(items.front().get()), result->data()).out;
    for (const Ref<DObject>& item : items.subspan(1)) {
        out = std::ranges::copy(separator, out).out;
        out = std::ranges::copy(textOf(item.get()), out).out;
    }
    return result;
}

} // namespace

Ref<DObject> string_replace(DObject* text, DObject* old, DObject* replacement, int maxCount)
{
    DString* subject = asDStringOrNull(text);
    if (!subject || textOf(old).empty() || !asDStringOrNull(replacement))
        return nullptr;
    return mymemreplace(*subject, textOf(old), textOf(replacement), maxCount);
}

Ref<DObject> string_join(DObject* separator, DObject* sequence)
{
    DSequence* items = asDSequenceOrNull(sequence);
    if (!items)
        return nullptr;
    if (items->getSize() == 0)
        return DString::newDString("");
    if (items->getSize() == 1)
        return items->getSeqItem(0);
    if (const DList* list = items->asDList())
        return joinItems(textOf(separator), list->items());
    return joinBytes(textOf(separator), textOf(items));
}

Ref<DList> string_split(DObject* text, DObject* separator, int maxSplit)
{
    const Ref<DString> subject = asDStringOrNull(text) ? text->str() : DString::newDString("");
    return subject->stringSplit(separator, maxSplit);
}

} // namespace VCX::ESI::Functions
