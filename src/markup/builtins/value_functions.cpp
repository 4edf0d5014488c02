/*
 * Implements the general built-in functions on values: tests, conversions, ranges, items and
 * splitting. The functions keep no state; `split` builds on `toText`, and other built-ins use
 * `textValue` and `textOrRepr` to make or read strings.
 */
#include "markup/builtins/value_functions.h"

#include "common/util/int32.h"
#include "pyemul/python.h"
#include "pyemul/string_functions.h"
#include "utils/text/utf8.h"

namespace markup::builtins {

Ref<DString> textValue(std::string_view text)
{
    return SizeCeiling::admitsText(text.size()) ? DString::newDString(text) : nullptr;
}

Ref<DString> textOrRepr(DObject& value)
{
    return value.asDString() ? value.str() : value.repr();
}

Ref<DInt> exists(DObject* value)
{
    return DInt::newDInt(value && value != Py_None);
}

// A null value counts as empty.
Ref<DInt> isEmpty(DObject* value)
{
    return DInt::newDInt(!value || value->getSize() == 0);
}

Ref<DInt> length(DObject& value, bool singleByte)
{
    const bool countsCharacters = !singleByte && value.asDString();
    return DInt::newDInt(countsCharacters ? VCX::Utils::utf8_strlen(textOf(&value)) : value.getSize());
}

Ref<DString> toText(DObject* value)
{
    // Must exist before the conversion: it tells a text stopped by the size ceiling, which stays
    // null, from a value without a text form, which becomes "".
    const SizeCeiling::Watch ceiling;
    Ref<DString> text = DObject::staticStr(value);
    return text || ceiling.reached() ? text : DString::newDString("");
}

Ref<DInt> toInteger(DObject* value)
{
    Ref<DInt> number = DInt::coerceToDInt(value);
    return number ? number : DInt::newDInt(0);
}

Ref<DString> bigEndianBytes(int32_t number)
{
    // The cast keeps the low eight bits of each shift, so 258 gives the bytes 0, 0, 1, 2.
    const auto byteAt = [number](int shift) { return static_cast<char>(number >> shift); };
    const char bytes[] = {byteAt(24), byteAt(16), byteAt(8), byteAt(0)};
    return DString::newDString({bytes, sizeof bytes});
}

Ref<DRange> range(int32_t start, int32_t stop, int32_t step)
{
    if (step == 0)
        return nullptr;
    const bool hasValues = step > 0 ? start < stop : start > stop;
    // From 1 to 10 by 3 this is 9 / 3 + 1 = 4 values (1, 4, 7, 10); to 9 it is 3. Widening comes
    // first because the difference may exceed 32 bits; a count that does so fails below.
    const int64_t count = hasValues ? (int64_t{stop} - start) / step + 1 : 0;
    return count <= kInt32Max ? DRange::newDRange(start, step, static_cast<int32_t>(count), 1) : nullptr;
}

Ref<DObject> takeItem(DObject* sequence, int32_t index)
{
    if (!Python::Sequence_Check(sequence))
        return nullptr;
    // Fetched before the deletion, whose outcome is ignored: a string cannot lose an item but
    // still yields it.
    Ref<DObject> item = Python::Sequence_GetItem(sequence, index);
    Python::Sequence_DelItem(sequence, index);
    return item ? item : noneRef();
}

Ref<DObject> split(DObject& value, DObject* separator, DObject* maxSplit)
{
    // Tested first, or the text form of `Py_None` would be split.
    if (&value == Py_None)
        return noneRef();
    const Ref<DString> text = toText(&value);
    return text ? VCX::ESI::Functions::string_split(text.get(), separator, Python::Int_AsLong(maxSplit)) : nullptr;
}

} // namespace markup::builtins
