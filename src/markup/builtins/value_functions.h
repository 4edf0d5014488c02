#pragma once

#include "pyemul/values.h"

#include <string_view>

/// The bodies of the built-in functions. Each engine turns a call's arguments into what these take, and settles the
/// cases in which the engines differ. A null result is a failure.
namespace markup::builtins {

/// A string value of a computed text; null at the size ceiling.
Ref<DString> textValue(std::string_view text);

/// A string itself; the printed form of any other value.
Ref<DString> textOrRepr(DObject& value);

Ref<DInt> exists(DObject* value);
Ref<DInt> isEmpty(DObject* value);

/// The size of `value`; of a string in a multibyte page, the number of its characters.
Ref<DInt> length(DObject& value, bool singleByte);

/// The empty string for a value without a text form.
Ref<DString> toText(DObject* value);
/// 0 for a value that is no number.
Ref<DInt> toInteger(DObject* value);

/// Four bytes, the most significant first.
Ref<DString> bigEndianBytes(int32_t number);

/// The range from `start` to `stop`, which belongs to it when the steps reach it; empty when the two are equal.
Ref<DRange> range(int32_t start, int32_t stop, int32_t step);

/// The item at `index`, which a list loses and a string keeps; `Py_None` when there is none.
Ref<DObject> takeItem(DObject* sequence, int32_t index);

/// The pieces of the text form of `value`; `Py_None` for `Py_None`. The last two arguments may be null.
Ref<DObject> split(DObject& value, DObject* separator, DObject* maxSplit);

} // namespace markup::builtins
