/*
 * Maps flat functions onto the methods of values. Where a function needs a certain kind of
 * operand, it tests for it and returns its failure value on a mismatch, so the method behind it
 * runs only on a fitting object. Comparison and truth handle null here, while printing, adding and
 * multiplying hand their operands to `DObject` as they come.
 */
#include "pyemul/python.h"

namespace Python {

namespace {

// Runs `operation` on `a` with `b` as its argument, so the order of operands counts: subtracting 2
// from 7 calls `subtract` on the 7. Null when either is no integer.
Ref<Object> onIntegers(Ref<DInt> (DInt::*operation)(const DInt*) const, Object* a, Object* b)
{
    const DInt* left = asDIntOrNull(a);
    const DInt* right = asDIntOrNull(b);
    return left && right ? (left->*operation)(right) : nullptr;
}

} // namespace

int Object_Compare(Object* a, Object* b)
{
    // Comes before the identity test, so two nulls compare as -1 and not as 0.
    if (!a || !b)
        return -1;
    return a == b ? 0 : a->cmp(b);
}

int Object_Length(Object* value)
{
    return Object_Size(value);
}

// -1 stands for null, which lets the typed size functions pass on the result of a failed cast
// directly.
int Object_Size(Object* value)
{
    return value ? value->getSize() : -1;
}

bool Object_IsTrue(Object* value)
{
    return value && value->isTrue();
}

Ref<DString> Object_Repr(Object* value)
{
    return DObject::staticRepr(value);
}

Ref<DString> Object_Str(Object* value)
{
    return DObject::staticStr(value);
}

bool Dict_Check(Object* value)
{
    return asDDictOrNull(value);
}

bool Mapping_Check(Object* value)
{
    return Dict_Check(value);
}

bool List_Check(Object* value)
{
    return asDListOrNull(value);
}

// Holds for strings as well as lists, since both derive from `DSequence`.
bool Sequence_Check(Object* value)
{
    return asDSequenceOrNull(value);
}

bool String_Check(Object* value)
{
    return asDStringOrNull(value);
}

bool Int_Check(Object* value)
{
    return asDIntOrNull(value);
}

Ref<DDict> Dict_New()
{
    return DDict::newDDict();
}

Object* Dict_GetItem(Object* dict, Object* key)
{
    return Dict_Check(dict) ? dict->asDDict()->getItem(key) : nullptr;
}

int Dict_SetItem(Object* dict, Object* key, Object* value)
{
    return Dict_Check(dict) ? dict->asDDict()->setItem(key, value) : -1;
}

int Dict_SetItemString(Object* dict, std::string_view key, Object* value)
{
    return Dict_Check(dict) ? dict->asDDict()->setItemString(key, value) : 0;
}

int Dict_Size(Object* dict)
{
    return Object_Size(asDDictOrNull(dict));
}

Ref<DList> Mapping_Items(Object* dict)
{
    return Dict_Check(dict) ? dict->asDDict()->getItems() : nullptr;
}

Ref<DList> List_New(int64_t size)
{
    return DList::newDList(size);
}

Object* List_GetItem(Object* list, int index)
{
    return List_Check(list) ? list->asDList()->getItem(index) : nullptr;
}

// `item` is taken over in any case: when `list` is no list, the reference is dropped on return.
int List_SetItem(Object* list, int index, Ref<Object> item)
{
    return List_Check(list) ? list->asDList()->setItem(index, std::move(item)) : -1;
}

int List_Size(Object* list)
{
    return Object_Size(asDListOrNull(list));
}

int List_Append(Object* list, Object* item)
{
    return PyList_Append(list, item);
}

int Sequence_Size(Object* sequence)
{
    return Object_Size(asDSequenceOrNull(sequence));
}

Ref<Object> Sequence_GetItem(Object* sequence, int index)
{
    return Sequence_Check(sequence) ? sequence->asDSequence()->getSeqItem(index) : nullptr;
}

// A string passes the check but still gives -1, because only lists can drop items.
int Sequence_DelItem(Object* sequence, int index)
{
    return Sequence_Check(sequence) ? sequence->asDSequence()->delItem(index) : -1;
}

Ref<DString> String_FromString(std::string_view text)
{
    return DString::newDString(text);
}

Ref<DString> String_FromStringAndSize(const char* text, int size)
{
    // A negative size turns into a huge unsigned one here, so the ceiling refuses it and the
    // result is null.
    if (!text)
        return DString::newUnfilled(size);
    return DString::newDString(size == -1 ? std::string_view(text) : std::string_view(text, size));
}

// The pointer leads into the string's own storage, so it is good only while the string lives and
// is not resized. Use `String_Size` for the length, as the bytes may include NULs.
const char* String_AsString(Object* string)
{
    return String_Check(string) ? string->asDString()->c_str() : nullptr;
}

int String_Size(Object* string)
{
    return String_Check(string) ? string->getSize() : 0;
}

void String_Concat(Ref<Object>& left, Object* right)
{
    DString::Concat(left, right);
}

void String_ConcatAndDel(Ref<Object>& left, Ref<Object> right)
{
    DString::ConcatAndDel(left, std::move(right));
}

// The caller must store through the same `string` afterwards, since growing puts a new object
// there and pointers into the old one end with it.
int String_Resize(Ref<Object>& string, int size, int used)
{
    DString* current = asDStringOrNull(string.get());
    // Any other holder would see the bytes change, so a shared string is refused. The caller's
    // reference is given up as well.
    if (!current || current->getRefCount() != 1) {
        string.reset();
    } else if (used >= size) {
        // Shrinks in place; `size` must not exceed the present size, which `setSize` asserts.
        current->setSize(size);
    } else {
        // Going to 100 bytes with 40 used copies those 40 and leaves the other 60 unset for the
        // caller to fill.
        Ref<DString> grown = DString::newUnfilled(size);
        if (grown)
            current->view().copy(grown->data(), used);
        // Also runs when the ceiling refused the new string; `string` then becomes null and the
        // old text is released.
        string = std::move(grown);
    }
    return string ? 0 : -1;
}

// No check for integers here, unlike in the functions that go through `onIntegers`.
Ref<Object> Number_Add(Object* a, Object* b)
{
    return DObject::add(a, b);
}

Ref<Object> Number_Multiply(Object* a, Object* b)
{
    return DObject::multiply(a, b);
}

Ref<Object> Number_Subtract(Object* a, Object* b)
{
    return onIntegers(&DInt::subtract, a, b);
}

Ref<Object> Number_Divide(Object* a, Object* b)
{
    return onIntegers(&DInt::divide, a, b);
}

Ref<Object> Number_Remainder(Object* a, Object* b)
{
    return onIntegers(&DInt::remainder, a, b);
}

Ref<Object> Number_And(Object* a, Object* b)
{
    return onIntegers(&DInt::x_and, a, b);
}

Ref<Object> Number_Or(Object* a, Object* b)
{
    return onIntegers(&DInt::x_or, a, b);
}

Ref<Object> Number_Xor(Object* a, Object* b)
{
    return onIntegers(&DInt::x_xor, a, b);
}

Ref<Object> Number_Lshift(Object* a, Object* b)
{
    return onIntegers(&DInt::lshift, a, b);
}

Ref<Object> Number_Rshift(Object* a, Object* b)
{
    return onIntegers(&DInt::rshift, a, b);
}

// With a single operand `onIntegers` does not fit, so the kind is tested directly.
Ref<Object> Number_Negative(Object* value)
{
    return Int_Check(value) ? value->asDInt()->negative() : nullptr;
}

Ref<Object> Number_Invert(Object* value)
{
    return Int_Check(value) ? value->asDInt()->invert() : nullptr;
}

Ref<DInt> Number_Int(Object* value)
{
    return DInt::coerceToDInt(value);
}

Ref<DInt> Int_FromLong(int64_t value)
{
    return DInt::newDInt(value);
}

int32_t Int_AsLong(Object* value)
{
    return Int_Check(value) ? value->asDInt()->asLong() : -1;
}

// Null can mean a value of another kind as well as a stored null pointer.
void* CObject_AsVoidPtr(Object* value)
{
    return value && value->asDCObject() ? value->asDCObject()->pointer() : nullptr;
}

} // namespace Python
