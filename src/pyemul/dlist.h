#pragma once

#include "pyemul/dsequence.h"
#include "utils/allocators/pooled_object.h"

#include <span>
#include <vector>

/// A mutable list, or a tuple, which differs only in how it prints. A slot may be empty (null).
class DList final : public DSequence, public VCX::PooledObject<DList> {
public:
    /// A list of `nSize` empty slots; null at the size ceiling.
    static Ref<DList> newDList(int64_t nSize = 0, bool tuple = false);

    /// Valid until the list changes.
    std::span<const Ref<DObject>> items() const { return m_items; }

    /// Borrowed; null outside the list.
    DObject* getItem(int index) const { return holdsIndex(index) ? m_items[index].get() : nullptr; }

    /// False at the size ceiling. Takes amortised constant time.
    bool append(Ref<DObject> item);
    bool append(DObject* item) { return append(shareRef(item)); }

    /// A new list of this one's items and those of `other`, which may be null. Null at the size ceiling.
    Ref<DList> concat(const DList* other) const;

    void clear() { m_items.clear(); }

    bool isTrue() const override { return !m_items.empty(); }
    int getSize() const override { return static_cast<int>(m_items.size()); }
    int cmp(DObject* other) const override { return other == this ? 0 : 1; }
    DList* asDList() override { return this; }

    Ref<DObject> getSeqItem(int index) override { return shareRef(getItem(index)); }
    /// Negative positions count from the end.
    Ref<DObject> getSlice(int begin, int end) override;
    Ref<DList> getList() override { return concat(nullptr); }
    int setItem(int index, Ref<DObject> item) override;
    int delItem(int index) override;

private:
    DList(std::size_t size, bool tuple);

    bool writeRepr(ReprWriter& out) override;

    const bool m_tuple;
    std::vector<Ref<DObject>> m_items;
};

/// 0, or -1 when `list` is no list or is full, or `item` is null.
int PyList_Append(DObject* list, DObject* item);
