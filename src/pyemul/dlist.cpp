#include "pyemul/dlist.h"

#include "pyemul/repr_writer.h"
#include "pyemul/size_ceiling.h"

#include <algorithm>

DList::DList(std::size_t size, bool tuple)
    : DSequence(Type::List)
    , m_tuple(tuple)
    , m_items(size)
{
}

Ref<DList> DList::newDList(int64_t nSize, bool tuple)
{
    FRAG_ASSERT(nSize >= 0);
    return SizeCeiling::admitsItems(nSize) ? Ref<DList>::adopt(new DList(nSize, tuple)) : nullptr;
}

bool DList::append(Ref<DObject> item)
{
    if (!SizeCeiling::admitsItems(m_items.size() + 1))
        return false;
    m_items.push_back(std::move(item));
    return true;
}

Ref<DList> DList::concat(const DList* other) const
{
    Ref<DList> result = newDList(getSize() + (other ? other->getSize() : 0));
    if (!result)
        return nullptr;
    const auto rest = std::ranges::copy(m_items, result->m_items.begin()).out;
    if (other)
        std::ranges::copy(other->m_items, rest);
    return result;
}

Ref<DObject> DList::getSlice(int begin, int end)
{
    const int size = getSize();
    begin = std::clamp(begin < 0 ? begin + size : begin, 0, size);
    end = std::clamp(end < 0 ? end + size : end, begin, size);
    Ref<DList> slice = newDList();
    slice->m_items.assign(m_items.begin() + begin, m_items.begin() + end);
    return slice;
}

int DList::setItem(int index, Ref<DObject> item)
{
    if (!holdsIndex(index))
        return -1;
    m_items[index] = std::move(item);
    return 0;
}

int DList::delItem(int index)
{
    if (!holdsIndex(index))
        return -1;
    m_items.erase(m_items.begin() + index);
    return 0;
}

bool DList::writeRepr(ReprWriter& out)
{
    return out.writeContainer(*this, m_tuple ? "(" : "[", m_tuple ? ")" : "]", [&] {
        std::string_view separator;
        return std::ranges::all_of(m_items, [&](const Ref<DObject>& item) {
            return out.write(std::exchange(separator, ", ")) && out.writeValue(item.get());
        });
    });
}

int PyList_Append(DObject* list, DObject* item)
{
    DList* target = asDListOrNull(list);
    return target && item && target->append(item) ? 0 : -1;
}
