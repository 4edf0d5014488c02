#pragma once

// Values written out in the tables of tests.

#include "pyemul/values.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

/// A value made from a C++ literal.
struct Value : Ref<DObject> {
    Value(int number)
        : Ref(DInt::newDInt(number))
    {
    }
    Value(const char* text)
        : Ref(DString::newDString(text))
    {
    }
    Value(const std::string& text)
        : Ref(DString::newDString(text))
    {
    }
    template <class T>
    Value(Ref<T> value)
        : Ref(std::move(value))
    {
    }
};

inline Ref<DList> listOf(std::initializer_list<Value> items, bool tuple = false)
{
    Ref<DList> list = DList::newDList(0, tuple);
    for (const Value& item : items)
        list->append(item);
    return list;
}

/// What `printed` gives for a null result.
constexpr const char* kFails = "<NULL>";

/// The printed form, which tells '1' from 1.
inline std::string printed(const Ref<DObject>& value)
{
    const Ref<DString> text = DObject::staticRepr(value.get());
    return text ? std::string(text->view()) : "<no text>";
}

class ValueTest : public testing::Test {
protected:
    ValueTest() { PyEmulInit(); }
};
