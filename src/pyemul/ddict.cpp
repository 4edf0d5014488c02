#include "pyemul/ddict.h"

#include "pyemul/repr_writer.h"
#include "pyemul/values.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

constexpr int kMaxEntriesWithoutIndex = 128;

template <class MakeItem>
Ref<DList> listOfEntries(const DDict& dict, MakeItem makeItem)
{
    Ref<DList> list = DList::newDList(dict.getSize());
    int index = 0;
    for (const DictEntry& entry : dict)
        list->setItem(index++, makeItem(entry));
    return list;
}

} // namespace

/// What makes two keys the same. The hash comes first because it settles most comparisons.
struct DDict::Key {
    int32_t hash;
    Type type;
    intptr_t number; ///< An integer's value or a container's address.
    std::string_view text;

    auto operator<=>(const Key&) const = default;

    static Key ofText(std::string_view text) { return {DString::hashText(text), Type::String, 0, text}; }

    /// None for a value that equals no key.
    static std::optional<Key> of(DObject* value)
    {
        if (!value || value == Py_None)
            return std::nullopt;
        switch (const Type type = value->type()) {
        case Type::String: return Key{value->hash(), type, 0, value->asDString()->view()};
        case Type::Int: return Key{value->hash(), type, value->asDInt()->asLong()};
        case Type::List:
        case Type::Dict: return Key{value->hash(), type, reinterpret_cast<intptr_t>(value)};
        default: return std::nullopt;
        }
    }
};

/// A tree, so that no choice of keys makes it slow.
struct DDict::Index : std::map<Key, DictEntry*> {};

DDict::DDict()
    : DObject(Type::Dict)
{
}

DDict::~DDict()
{
    clear();
}

Ref<DDict> DDict::newDDict()
{
    return Ref<DDict>::adopt(new DDict);
}

DObject* DDict::getItem(DObject* key) const
{
    const DictEntry* entry = find(key);
    return entry ? entry->value.get() : nullptr;
}

DObject* DDict::getItemString(std::string_view key) const
{
    const DictEntry* entry = find(Key::ofText(key));
    return entry ? entry->value.get() : nullptr;
}

int DDict::setItem(DObject* key, DObject* value)
{
    if (!key || !value)
        return -1;
    if (DictEntry* entry = find(key))
        entry->value = shareRef(value);
    else if (SizeCeiling::admitsItems(m_nUsed + 1))
        link(shareRef(key), shareRef(value));
    else
        return -1;
    return 0;
}

int DDict::setItemString(std::string_view key, DObject* value)
{
    FRAG_ASSERT(value);
    return setItem(DString::newDString(key).get(), value);
}

bool DDict::addItem(DObject* key, DObject* value)
{
    DObject* earlier = getItem(key);
    if (!earlier)
        return setItem(key, value) == 0;
    if (DList* values = earlier->asDList())
        return values->append(value);

    const Ref<DList> values = DList::newDList();
    values->append(earlier);
    values->append(value);
    return setItem(key, values.get()) == 0;
}

int DDict::delItem(DObject* key)
{
    return remove(find(key));
}

int DDict::delItemString(std::string_view key)
{
    return remove(find(Key::ofText(key)));
}

void DDict::clear()
{
    m_index.reset();
    m_nUsed = 0;
    m_cursorPosition = -1;
    for (DictEntry* entry : std::exchange(m_buckets, {})) {
        while (entry)
            delete std::exchange(entry, entry->next);
    }
}

bool DDict::next(int* position, DObject** key, DObject** value)
{
    if (*position < 0 || *position >= m_nUsed)
        return false;
    if (*position != m_cursorPosition)
        m_cursor = std::next(begin(), *position);
    if (key)
        *key = m_cursor->key.get();
    if (value)
        *value = m_cursor->value.get();
    ++m_cursor;
    m_cursorPosition = ++*position;
    return true;
}

Ref<DList> DDict::getItems() const
{
    return listOfEntries(*this, [](const DictEntry& entry) {
        Ref<DList> pair = DList::newDList(2, /* tuple */ true);
        pair->setItem(0, entry.key);
        pair->setItem(1, entry.value);
        return pair;
    });
}

Ref<DList> DDict::getKeys() const
{
    return listOfEntries(*this, [](const DictEntry& entry) { return entry.key; });
}

Ref<DList> DDict::getValues() const
{
    return listOfEntries(*this, [](const DictEntry& entry) { return entry.value; });
}

Ref<DDict> DDict::copy() const
{
    Ref<DDict> result = newDDict();
    for (const DictEntry& entry : *this)
        result->link(entry.key, entry.value);
    return result;
}

DDict& DDict::writable(Ref<DDict>& dictionary)
{
    if (!dictionary)
        dictionary = newDDict();
    else if (dictionary->getRefCount() > 1)
        dictionary = dictionary->copy();
    return *dictionary;
}

bool DDict::writeRepr(ReprWriter& out)
{
    return out.writeContainer(*this, "{", "}", [&] {
        std::string_view separator;
        return std::ranges::all_of(*this, [&](const DictEntry& entry) {
            return out.write(std::exchange(separator, ", ")) && out.writeValue(entry.key.get()) && out.write(": ")
                && out.writeValue(entry.value.get());
        });
    });
}

std::size_t DDict::bucketOf(int32_t hash)
{
    return std::abs(int64_t{hash}) % kBucketCount;
}

DictEntry* DDict::find(DObject* key) const
{
    const std::optional<Key> wanted = Key::of(key);
    return wanted ? find(*wanted) : nullptr;
}

DictEntry* DDict::find(const Key& key) const
{
    if (m_nUsed <= kMaxEntriesWithoutIndex) {
        DictEntry* entry = m_buckets[bucketOf(key.hash)];
        while (entry && (entry->key->hash() != key.hash || Key::of(entry->key.get()) != key))
            entry = entry->next;
        return entry;
    }
    if (!m_index) {
        m_index = std::make_unique<Index>();
        for (DictEntry* first : m_buckets) {
            for (DictEntry* entry = first; entry; entry = entry->next)
                addToIndex(entry);
        }
    }
    const auto found = m_index->find(key);
    return found == m_index->end() ? nullptr : found->second;
}

void DDict::addToIndex(DictEntry* entry) const
{
    if (const std::optional<Key> key = Key::of(entry->key.get()))
        m_index->emplace(*key, entry);
}

void DDict::link(Ref<DObject> key, Ref<DObject> value)
{
    DictEntry*& first = m_buckets[bucketOf(key->hash())];
    auto* entry = new DictEntry{{}, std::move(key), std::move(value)};
    if (first) {
        entry->previous = first->previous;
        entry->previous->next = entry;
    } else {
        first = entry;
    }
    first->previous = entry;
    if (m_index)
        addToIndex(entry);
    ++m_nUsed;
    m_cursorPosition = -1;
}

int DDict::remove(DictEntry* entry)
{
    if (!entry)
        return -1;
    DictEntry*& first = m_buckets[bucketOf(entry->key->hash())];
    (entry->next ? entry->next : first)->previous = entry->previous;
    (entry == first ? first : entry->previous->next) = entry->next;
    if (m_index)
        m_index->erase(*Key::of(entry->key.get()));
    --m_nUsed;
    m_cursorPosition = -1;
    delete entry;
    return 0;
}

DDict::Iterator DDict::begin() const
{
    Iterator first;
    first.m_dict = this;
    first.skipEmptyBuckets();
    return first;
}

DDict::Iterator DDict::end() const
{
    return {};
}

DDict::Iterator& DDict::Iterator::operator++()
{
    m_entry = m_entry->next;
    skipEmptyBuckets();
    return *this;
}

void DDict::Iterator::skipEmptyBuckets()
{
    while (!m_entry && m_nextBucket < kBucketCount)
        m_entry = m_dict->m_buckets[m_nextBucket++];
}
