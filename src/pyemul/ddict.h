#pragma once

#include "pyemul/dobject.h"
#include "utils/allocators/pooled_object.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

struct DictEntry : VCX::PooledObject<DictEntry> {
    Ref<DObject> key;
    Ref<DObject> value;
    DictEntry* next = nullptr;     ///< Null at the end of the bucket.
    DictEntry* previous = nullptr; ///< The first entry's is the bucket's last.
};

/// A mutable dictionary. Strings and integers are keys by content, lists and dictionaries by identity; any other key,
/// `Py_None` included, can be stored but is never found.
///
/// Pages see the order of iteration, so it is fixed: by the magnitude of the key's hash modulo 20, then by insertion.
/// `for (const DictEntry& entry : *dict)` follows it; entries must not be added or removed meanwhile.
class DDict : public DObject, public VCX::PooledObject<DDict> {
public:
    class Iterator;

    static Ref<DDict> newDDict();

    /// Borrowed; null when there is no such key.
    DObject* getItem(DObject* key) const;
    DObject* getItemString(std::string_view key) const;

    /// Adds references of its own. 0, or -1 for a null key or value and at the size ceiling.
    int setItem(DObject* key, DObject* value);
    /// `value` must not be null.
    int setItemString(std::string_view key, DObject* value);

    /// For names that may repeat: a key that is added again holds the list of its values. False at the size ceiling.
    bool addItem(DObject* key, DObject* value);

    /// 0, or -1 when there is no such key.
    int delItem(DObject* key);
    int delItemString(std::string_view key);

    void clear();

    Iterator begin() const;
    Iterator end() const;

    /// Gives entry number `*position`, borrowed, through those pointers that are not null, and counts on; false at the
    /// end. Takes constant time when called with successive positions.
    bool next(int* position, DObject** key, DObject** value);

    /// New lists: of (key, value) tuples, of the keys, of the values.
    Ref<DList> getItems() const;
    Ref<DList> getKeys() const;
    Ref<DList> getValues() const;

    /// A plain dictionary that holds the same keys and values.
    Ref<DDict> copy() const;
    /// Copy on write: makes `dictionary` when it is null, and replaces it by a copy when it has another holder.
    static DDict& writable(Ref<DDict>& dictionary);

    bool isTrue() const override { return m_nUsed != 0; }
    int getSize() const override { return m_nUsed; }
    int cmp(DObject* other) const override { return other == this ? 0 : 1; }
    Ref<DObject> getObjItem(DObject* key) override { return shareRef(getItem(key)); }
    DDict* asDDict() override { return this; }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DictEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const DictEntry*;
        using reference = const DictEntry&;

        Iterator() = default;

        const DictEntry& operator*() const { return *m_entry; }
        const DictEntry* operator->() const { return m_entry; }
        bool operator==(const Iterator& other) const { return m_entry == other.m_entry; }
        Iterator& operator++();
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }

    private:
        friend class DDict;

        void skipEmptyBuckets();

        const DDict* m_dict = nullptr;
        const DictEntry* m_entry = nullptr;
        std::size_t m_nextBucket = 0;
    };

protected:
    DDict();
    ~DDict() override;

    bool writeRepr(ReprWriter& out) override;

private:
    static constexpr std::size_t kBucketCount = 20;

    struct Key;
    struct Index;

    static std::size_t bucketOf(int32_t hash);

    DictEntry* find(const Key& key) const;
    DictEntry* find(DObject* key) const;
    void link(Ref<DObject> key, Ref<DObject> value);
    void addToIndex(DictEntry* entry) const;
    int remove(DictEntry* entry);

    int m_nUsed = 0;
    std::array<DictEntry*, kBucketCount> m_buckets{};

    /// Made by the first look-up in a large dictionary: the buckets are few, and a client can aim at one of them.
    mutable std::unique_ptr<Index> m_index;

    /// Where `next` left off.
    Iterator m_cursor;
    int m_cursorPosition = -1;
};
