/*
 * Searches, trims and slices text for a page's functions, by bytes or by UTF-8 characters as
 * `singleByte` tells. `substring` measures the text in that unit and has `sliceOf` turn start and
 * length into bounds, which the slicing call then applies in the same unit.
 */
#include "markup/builtins/text_functions.h"

#include "common/util/int32.h"
#include "utils/text/ascii.h"
#include "utils/text/utf8.h"

namespace markup::builtins {

using namespace VCX::Utils;

namespace {

constexpr int32_t kNotFound = -1;

struct Slice {
    int32_t begin;
    int32_t end;
};

// For size 10, start -4 and length 2 give 6 to 8, and start 2 with length -3 gives 2 to 7. The
// sums are made in 64 bits, so extreme arguments cannot overflow before they are saturated.
Slice sliceOf(int64_t size, int64_t start, int64_t length)
{
    // Uses the start as given: for size 10, start -3 makes the length 13 and the end 20, so an end
    // may lie past the text.
    if (length == 0)
        length = size - start;
    if (start < 0)
        start += size;
    return {saturateToInt32(start), saturateToInt32(length >= 0 ? start + length : size + length)};
}

} // namespace

Ref<DInt> indexOf(std::string_view text, std::string_view character, Occurrence which, bool singleByte)
{
    const bool first = which == Occurrence::First;
    if (!singleByte) {
        const std::optional<Utf8Hit> hit = first ? utf8_strchr(text, character) : utf8_strrchr(text, character);
        return DInt::newDInt(hit ? hit->index : kNotFound);
    }
    if (character.size() != 1)
        return nullptr;
    const std::size_t at = first ? text.find(character.front()) : text.rfind(character.front());
    return DInt::newDInt(at == text.npos ? kNotFound : static_cast<int64_t>(at));
}

Ref<DString> strip(std::string_view text, Ends ends, bool singleByte)
{
    // Each test excludes the opposite end, so `Both` passes through the two.
    if (ends != Ends::Right)
        text = singleByte ? ascii::trimLeft(text) : utf8_lstrip(text);
    if (ends != Ends::Left)
        text = singleByte ? ascii::trimRight(text) : utf8_rstrip(text);
    return DString::newDString(text);
}

Ref<DObject> substring(DObject* value, int32_t start, int32_t length, bool singleByte)
{
    const std::string_view text = textOf(value);
    if (singleByte) {
        DSequence* sequence = asDSequenceOrNull(value);
        const Slice slice = sliceOf(std::ssize(text), start, length);
        return sequence ? sequence->getSlice(slice.begin, slice.end) : nullptr;
    }
    if (!asDStringOrNull(value))
        return nullptr;
    const Slice slice = sliceOf(utf8_strlen(text), start, length);
    // When there is no such slice, the result is an empty string and not a failure.
    return DString::newDString(utf8_substr(text, slice.begin, slice.end).value_or(""));
}

} // namespace markup::builtins
