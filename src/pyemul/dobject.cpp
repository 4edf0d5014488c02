#include "pyemul/dobject.h"

#include "pyemul/repr_writer.h"
#include "pyemul/values.h"

#include <vector>

DObject* Py_None = nullptr;

void PyEmulInit()
{
    if (Py_None)
        return;
    Py_None = DInt::newDInt(0).release();
    Py_None->hash();
    Py_None->m_counting = DObject::Counting::None;
}

void DObject::decRef()
{
    if (m_counting == Counting::None)
        return;
    const int32_t countBefore = m_counting == Counting::Plain ? m_nRefCount-- : std::atomic_ref(m_nRefCount)--;
    FRAG_ASSERT(countBefore > 0);
    if (countBefore == 1)
        destroy();
}

// A page can nest containers without limit, so those found inside a dying container wait their turn in a list.
void DObject::destroy()
{
    static thread_local std::vector<DObject*>* waitingContainers = nullptr;

    if (!isContainer()) {
        delete this;
    } else if (waitingContainers) {
        waitingContainers->push_back(this);
    } else {
        std::vector<DObject*> waiting;
        waitingContainers = &waiting;
        delete this;
        while (!waiting.empty()) {
            DObject* container = waiting.back();
            waiting.pop_back();
            delete container;
        }
        waitingContainers = nullptr;
    }
}

int DObject::getRefCount() const
{
    return std::atomic_ref(m_nRefCount).load();
}

void DObject::shareBetweenThreads()
{
    FRAG_ASSERT(!isContainer());
    if (isSharedBetweenThreads())
        return;
    hash();
    m_counting = Counting::Atomic;
}

int32_t DObject::hash()
{
    if (m_hash == kNoHash)
        m_hash = computeHash();
    return m_hash;
}

Ref<DString> DObject::repr()
{
    return staticRepr(this);
}

Ref<DString> DObject::str()
{
    return repr();
}

Ref<DString> DObject::staticRepr(DObject* value)
{
    ReprWriter out;
    return out.writeValue(value) ? DString::newDString(out.text()) : nullptr;
}

Ref<DString> DObject::staticStr(DObject* value)
{
    return value ? value->str() : nullptr;
}

Ref<DObject> DObject::add(DObject* a, DObject* b)
{
    if (!a || !b || a->type() != b->type())
        return nullptr;
    switch (a->type()) {
    case Type::Int: return a->asDInt()->add(b->asDInt());
    case Type::List: return a->asDList()->concat(b->asDList());
    case Type::String: return DString::concat(a->asDString()->view(), b->asDString()->view());
    default: return nullptr;
    }
}

Ref<DObject> DObject::multiply(DObject* a, DObject* b)
{
    if (DString* text = asDStringOrNull(a))
        return text->multiply(asDIntOrNull(b));
    if (DString* text = asDStringOrNull(b))
        return text->multiply(asDIntOrNull(a));
    DInt* left = asDIntOrNull(a);
    DInt* right = asDIntOrNull(b);
    return left && right ? left->multiply(right) : nullptr;
}
