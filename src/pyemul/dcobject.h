#pragma once

#include "pyemul/dobject.h"
#include "utils/allocators/pooled_object.h"

/// A native pointer as a value. It is false and has no text form.
class DCObject final : public DObject, public VCX::PooledObject<DCObject> {
public:
    using Destructor = void (*)(void*);

    /// `destructor`, when there is one, is called with `pointer` as the last reference goes.
    static Ref<DCObject> newDCObject(void* pointer, Destructor destructor = nullptr)
    {
        return Ref<DCObject>::adopt(new DCObject(pointer, destructor));
    }

    void* pointer() const { return m_pointer; }

    bool isTrue() const override { return false; }
    DCObject* asDCObject() override { return this; }

private:
    DCObject(void* pointer, Destructor destructor)
        : DObject(Type::Other)
        , m_pointer(pointer)
        , m_destructor(destructor)
    {
    }

    ~DCObject() override
    {
        if (m_destructor)
            m_destructor(m_pointer);
    }

    bool writeRepr(ReprWriter&) override { return false; }

    void* const m_pointer;
    const Destructor m_destructor;
};
