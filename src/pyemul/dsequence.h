#pragma once

#include "pyemul/dobject.h"

/// What strings and lists have in common. The items of a string are its bytes, each a string of its own.
class DSequence : public DObject {
public:
    /// The item at `index`; null outside the sequence and for an empty slot of a list.
    virtual Ref<DObject> getSeqItem(int index) = 0;

    /// The items from `begin` up to but not including `end`. Any positions are accepted.
    virtual Ref<DObject> getSlice(int begin, int end) = 0;

    /// A new list of the items; null at the size ceiling.
    virtual Ref<DList> getList() = 0;

    /// 0, or -1 for a string and for an index outside the list.
    virtual int setItem(int /*index*/, Ref<DObject> /*item*/) { return -1; }
    virtual int delItem(int /*index*/) { return -1; }

    Ref<DObject> getObjItem(DObject* key) override;
    DSequence* asDSequence() override { return this; }

protected:
    using DObject::DObject;

    bool holdsIndex(int index) const { return index >= 0 && index < getSize(); }
};
