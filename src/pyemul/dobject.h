#pragma once

#include "common/util/invariant.h"
#include "pyemul/ref.h"

#include <atomic>
#include <cstdint>

class DCObject;
class DDict;
class DHeader;
class DInt;
class DList;
class DSequence;
class DString;
class ReprWriter;

/// The base of the dynamic values that pages compute with.
///
/// A value belongs to the thread that runs its request, and its count is not locked. The exceptions are `Py_None` and
/// values given to `shareBetweenThreads`. Operations fail with a null result or -1; none throws.
class DObject {
public:
    enum class Type : uint8_t { String, Int, Dict, List, Range, Other };

    DObject(const DObject&) = delete;
    DObject& operator=(const DObject&) = delete;

    /// Hold values in a `Ref`, which calls these two.
    void incRef();
    void decRef();
    int getRefCount() const;

    /// Lets any number of threads use this value and hold references to it: its count becomes atomic. For the literals
    /// of a cached tree. Not for lists and dictionaries; call it before another thread can see the value.
    void shareBetweenThreads();

    Type type() const { return m_type; }
    bool isContainer() const { return m_type == Type::List || m_type == Type::Dict; }

    virtual bool isTrue() const = 0;

    /// Bytes of a string, items of a list, entries of a dictionary; 0 for the rest.
    virtual int getSize() const { return 0; }

    /// Negative, 0 or positive as this value sorts before, with or after `other`. Only two strings or two integers have
    /// an order. A list or dictionary gives 0 for itself, else 1; every other pair gives -1, whichever comes first.
    virtual int cmp(DObject* /*other*/) const { return -1; }

    /// `computeHash`, computed once. Never -1.
    int32_t hash();
    virtual int32_t computeHash() const { return 0; }

    /// The item of a sequence at an integer `key`, or a dictionary's value for `key`; null when there is none.
    virtual Ref<DObject> getObjItem(DObject* /*key*/) { return nullptr; }

    /// The printed form, strings in quotes. Null for a value that is or holds a `DCObject`, and at the size ceiling.
    Ref<DString> repr();

    /// The text form: a string is itself, a header its raw text, anything else its `repr`.
    virtual Ref<DString> str();

    /// The value itself when it is of that class, else null.
    virtual DInt* asDInt() { return nullptr; }
    virtual DDict* asDDict() { return nullptr; }
    virtual DCObject* asDCObject() { return nullptr; }
    virtual DHeader* asDHeader() { return nullptr; }
    virtual DList* asDList() { return nullptr; }
    virtual DSequence* asDSequence() { return nullptr; }
    virtual DString* asDString() { return nullptr; }

    /// `repr`, with "<NULL>" for null.
    static Ref<DString> staticRepr(DObject* value);

    /// `str`, with null for null.
    static Ref<DString> staticStr(DObject* value);

    /// The sum of two integers, or two lists or two strings joined; else null.
    static Ref<DObject> add(DObject* a, DObject* b);

    /// The product of two integers, or a string repeated by an integer on either side; else null.
    static Ref<DObject> multiply(DObject* a, DObject* b);

protected:
    explicit DObject(Type type)
        : m_type(type)
    {
    }
    virtual ~DObject() { FRAG_ASSERT(m_nRefCount == 0); }

    bool isSharedBetweenThreads() const { return m_counting != Counting::Plain; }

    /// Writes the printed form; false when there is none.
    virtual bool writeRepr(ReprWriter& out) = 0;

    static constexpr int32_t kNoHash = -1;
    static constexpr int32_t usableHash(int32_t hash) { return hash == kNoHash ? -2 : hash; }

private:
    friend class ReprWriter;
    friend void PyEmulInit();

    enum class Counting : uint8_t { Plain, Atomic, None };

    void destroy();

    mutable int32_t m_nRefCount = 1;
    int32_t m_hash = kNoHash;
    const Type m_type;
    Counting m_counting = Counting::Plain;
    bool m_beingPrinted = false;
};

/// The empty value: an integer 0 that is told by its address, prints as "None" and is never freed.
extern DObject* Py_None;

/// Makes `Py_None`. Call it before any value is used and before the workers start; later calls do nothing.
void PyEmulInit();

inline Ref<DObject> noneRef()
{
    return Ref<DObject>::adopt(Py_None);
}

inline void DObject::incRef()
{
    if (m_counting == Counting::Plain)
        ++m_nRefCount;
    else if (m_counting == Counting::Atomic)
        std::atomic_ref(m_nRefCount).fetch_add(1, std::memory_order_relaxed);
}

inline void Py_XINCREF(DObject* value)
{
    if (value)
        value->incRef();
}

inline void Py_XDECREF(DObject* value)
{
    if (value)
        value->decRef();
}

/// The casts, for a pointer that may be null.
inline DInt* asDIntOrNull(DObject* value)
{
    return value ? value->asDInt() : nullptr;
}
inline DString* asDStringOrNull(DObject* value)
{
    return value ? value->asDString() : nullptr;
}
inline DList* asDListOrNull(DObject* value)
{
    return value ? value->asDList() : nullptr;
}
inline DSequence* asDSequenceOrNull(DObject* value)
{
    return value ? value->asDSequence() : nullptr;
}
inline DDict* asDDictOrNull(DObject* value)
{
    return value ? value->asDDict() : nullptr;
}
