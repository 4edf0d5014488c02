#pragma once

#include "pyemul/values.h"

#include <string_view>

/// The flat interface to values. Each function checks the kinds of its operands, so any value or null may be passed,
/// and a wrong one gives null or -1 unless stated otherwise. `Ref` results are new references, pointers are borrowed.
namespace Python {

using Object = DObject;

/// These three need a value.
inline void INCREF(Object* value)
{
    value->incRef();
}
inline void DECREF(Object* value)
{
    value->decRef();
}
inline int RefCnt(Object* value)
{
    return value->getRefCount();
}
inline void XINCREF(Object* value)
{
    Py_XINCREF(value);
}
inline void XDECREF(Object* value)
{
    Py_XDECREF(value);
}

/// `DObject::cmp`, except that a value always equals itself.
int Object_Compare(Object* a, Object* b);
int Object_Length(Object* value);
int Object_Size(Object* value);
bool Object_IsTrue(Object* value);
Ref<DString> Object_Repr(Object* value);
Ref<DString> Object_Str(Object* value);

bool Dict_Check(Object* value);
bool Mapping_Check(Object* value);
bool List_Check(Object* value);
bool Sequence_Check(Object* value);
bool String_Check(Object* value);
/// True of `Py_None` too.
bool Int_Check(Object* value);

Ref<DDict> Dict_New();
Object* Dict_GetItem(Object* dict, Object* key);
int Dict_SetItem(Object* dict, Object* key, Object* value);
/// 0, with nothing stored, when `dict` is no dictionary.
int Dict_SetItemString(Object* dict, std::string_view key, Object* value);
int Dict_Size(Object* dict);
Ref<DList> Mapping_Items(Object* dict);

Ref<DList> List_New(int64_t size);
Object* List_GetItem(Object* list, int index);
int List_SetItem(Object* list, int index, Ref<Object> item);
int List_Size(Object* list);
int List_Append(Object* list, Object* item);

int Sequence_Size(Object* sequence);
Ref<Object> Sequence_GetItem(Object* sequence, int index);
int Sequence_DelItem(Object* sequence, int index);

Ref<DString> String_FromString(std::string_view text);
/// A `size` of -1 takes `text` up to its NUL; a null `text` leaves the bytes for the caller to fill.
Ref<DString> String_FromStringAndSize(const char* text, int size);
const char* String_AsString(Object* string);
/// 0 when `string` is no string.
int String_Size(Object* string);
void String_Concat(Ref<Object>& left, Object* right);
void String_ConcatAndDel(Ref<Object>& left, Ref<Object> right);
/// Gives a string that only the caller holds a new size, keeping its first `used` bytes. On failure `string` is null.
int String_Resize(Ref<Object>& string, int size, int used);

Ref<Object> Number_Add(Object* a, Object* b);
Ref<Object> Number_Multiply(Object* a, Object* b);
Ref<Object> Number_Subtract(Object* a, Object* b);
Ref<Object> Number_Divide(Object* a, Object* b);
Ref<Object> Number_Remainder(Object* a, Object* b);
Ref<Object> Number_And(Object* a, Object* b);
Ref<Object> Number_Or(Object* a, Object* b);
Ref<Object> Number_Xor(Object* a, Object* b);
Ref<Object> Number_Lshift(Object* a, Object* b);
Ref<Object> Number_Rshift(Object* a, Object* b);
Ref<Object> Number_Negative(Object* value);
Ref<Object> Number_Invert(Object* value);
Ref<DInt> Number_Int(Object* value);

Ref<DInt> Int_FromLong(int64_t value);
/// -1 is also a value: test with `Int_Check` first.
int32_t Int_AsLong(Object* value);

void* CObject_AsVoidPtr(Object* value);

} // namespace Python
