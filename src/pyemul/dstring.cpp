/*
 * Implements the string value, a counted run of bytes with a NUL kept after the last one.
 * Operations that compute a text work out its size first, take a string from `newUnfilled`, which
 * may refuse, and fill it through `data` before anyone else holds it. Splitting at a separator and
 * replacing both scan with `cutAt`, once to count and once to produce, so the size ceiling is
 * tested before the result is built.
 */
#include "pyemul/dstring.h"

#include "pyemul/repr_writer.h"
#include "pyemul/values.h"
#include "utils/text/ascii.h"
#include "utils/text/find_linear.h"
#include "utils/text/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kHashMultiplier = 1000003;

/// Hands `onPiece` what stands before each of the first `maxCuts` separators (all when negative); gives the rest.
template <class OnPiece>
std::string_view cutAt(std::string_view text, std::string_view separator, int maxCuts, OnPiece onPiece)
{
    // A negative `maxCuts` is never equal to `cuts`, so only a missing separator ends the loop.
    // Cutting "a,b,c" at "," with `maxCuts` 1 hands over "a" and returns "b,c". Callers rule out
    // an empty separator beforehand.
    for (int cuts = 0; cuts != maxCuts; ++cuts) {
        const std::size_t at = findLinear(text, separator);
        if (at == text.npos)
            break;
        onPiece(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    return text;
}

// Uses the same scan as the pass that builds the result, so both agree on the number of cuts.
uint64_t countCuts(std::string_view text, std::string_view separator, int maxCuts)
{
    uint64_t cuts = 0;
    cutAt(text, separator, maxCuts, [&](std::string_view) { ++cuts; });
    return cuts;
}

// Single quotes, unless the text has a single quote and no double one. Only what stands before the
// first NUL is looked at.
char quoteFor(std::string_view text)
{
    text = ascii::upToNul(text);
    return text.find('\'') != text.npos && text.find('"') == text.npos ? '"' : '\'';
}

bool writeEscaped(ReprWriter& out, char c, char quote)
{
    // Unsigned, so that bytes from 128 up give the right digits: 255 becomes \377, and a newline,
    // 10, becomes \012.
    const auto byte = static_cast<unsigned char>(c);
    const auto octalDigit = [byte](int shift) { return static_cast<char>('0' + (byte >> shift & 7)); };
    const char octal[] = {'\\', octalDigit(6), octalDigit(3), octalDigit(0)};
    if (c == quote || c == '\\')
        return out.write("\\") && out.write({&c, 1});
    return out.write({octal, sizeof octal});
}

} // namespace

// Leaves the bytes unset except for the closing NUL. Up to 29 bytes stay inside the object; from
// 30 on they go to the heap. `m_longText` must be set before `data` is called, since `data` picks
// the storage by it.
DString::DString(std::size_t size, bool utf8)
    : DSequence(Type::String)
    , m_utf8(utf8)
    , m_nSize(size)
{
    if (size > kMaxShortText)
        m_longText = std::make_unique_for_overwrite<char[]>(size + 1);
    data()[size] = '\0';
}

Ref<DString> DString::newDString(std::string_view text, bool utf8)
{
    auto string = Ref<DString>::adopt(new DString(text.size(), utf8));
    std::ranges::copy(text, string->data());
    return string;
}

Ref<DString> DString::newUnfilled(uint64_t size)
{
    return SizeCeiling::admitsText(size) ? Ref<DString>::adopt(new DString(size, false)) : nullptr;
}

Ref<DString> DString::concat(std::string_view left, std::string_view right)
{
    Ref<DString> result = newUnfilled(left.size() + right.size());
    if (result)
        std::ranges::copy(right, std::ranges::copy(left, result->data()).out);
    return result;
}

// The new text is complete before the assignment drops the old `left`, so `right` may be the same
// object.
void DString::Concat(Ref<DObject>& left, DObject* right)
{
    const bool bothStrings = asDStringOrNull(left.get()) && asDStringOrNull(right);
    left = bothStrings ? concat(textOf(left.get()), textOf(right)) : nullptr;
}

int32_t DString::hashText(std::string_view text)
{
    // The multiplication wraps at 32 bits by design of unsigned arithmetic. For "a" the seed is 97
    // << 7 = 12416, and the value passed to `usableHash` is -468864544.
    uint32_t hash = text.empty() ? 0 : static_cast<unsigned char>(text.front()) << 7;
    for (const unsigned char byte : text)
        hash = hash * kHashMultiplier ^ byte;
    return usableHash(static_cast<int32_t>(hash ^ text.size()));
}

// Keeps the storage as it is: a heap text cut to 5 bytes stays on the heap, because `c_str` goes
// by the pointer and not by the size.
void DString::setSize(std::size_t nSize)
{
    FRAG_ASSERT(nSize <= m_nSize);
    m_nSize = nSize;
    data()[nSize] = '\0';
}

void DString::setUtf8(bool utf8)
{
    if (!isSharedBetweenThreads())
        m_utf8 = utf8;
}

Ref<DString> DString::multiply(const DInt* count) const
{
    if (!count)
        return nullptr;
    // A negative count gives an empty string. The product is taken in 64 bits so that the ceiling
    // sees the true size.
    const uint64_t total = m_nSize * static_cast<uint64_t>(std::max(count->asLong(), 0));
    Ref<DString> result = newUnfilled(total);
    // "ab" times 3 has a total of 6 and is copied to 0, 2 and 4. An empty text has a total of 0,
    // which keeps the loop from running with a step of 0.
    for (uint64_t at = 0; result && at < total; at += m_nSize)
        std::ranges::copy(view(), result->data() + at);
    return result;
}

// Both texts must be non-null. When nothing was replaced, `mymemreplace` returns this very object,
// and the copy made here has the UTF-8 flag clear.
Ref<DString> DString::replace(const DString* oldText, const DString* newText, int count)
{
    Ref<DString> result = mymemreplace(*this, oldText->view(), newText->view(), count);
    return result.get() == this ? newDString(view()) : result;
}

Ref<DList> DString::stringSplit(DObject* separator, int maxSplit) const
{
    if (!separator)
        return splitWhitespace(view(), maxSplit);
    const std::string_view mark = textOf(separator);
    // There is one piece more than there are cuts. `textOf` gives an empty mark for a value that
    // is no string, so that case ends here too.
    if (mark.empty() || !SizeCeiling::admitsItems(countCuts(view(), mark, maxSplit) + 1))
        return nullptr;
    Ref<DList> pieces = DList::newDList();
    const auto addPiece = [&](std::string_view piece) { pieces->append(newDString(piece)); };
    addPiece(cutAt(view(), mark, maxSplit, addPiece));
    return pieces;
}

Ref<DList> DString::splitWhitespace(std::string_view text, int maxSplit)
{
    Ref<DList> pieces = DList::newDList();
    for (text = ascii::trimLeft(text); !text.empty(); text = ascii::trimLeft(text)) {
        // A negative `maxSplit` never equals the size, so it sets no limit. Once the limit is
        // reached, the rest is one piece with its trailing white space: "a b  c " with `maxSplit`
        // 1 gives "a" and "b  c ".
        const bool mayCut = pieces->getSize() != maxSplit;
        const std::string_view piece = mayCut ? text.substr(0, text.find_first_of(ascii::kSpaces)) : text;
        if (!pieces->append(newDString(piece)))
            return nullptr;
        text.remove_prefix(piece.size());
    }
    return pieces;
}

// Only the right operand's flag selects the order by code point, so swapping operands with
// different flags can change which order is used.
int DString::cmp(DObject* other) const
{
    const DString* right = asDStringOrNull(other);
    if (!right)
        return -1;
    // The order by code point is blind to what follows a NUL.
    const int byCodePoint = right->m_utf8 ? VCX::Utils::utf8_strcmp(right->view(), view()) : 0;
    return byCodePoint != 0 ? byCodePoint : view().compare(right->view());
}

Ref<DObject> DString::getSeqItem(int index)
{
    return holdsIndex(index) ? newDString(view().substr(index, 1), m_utf8) : nullptr;
}

// A slice that covers the whole string shares this object, flag included; any other is a copy with
// the flag clear.
Ref<DObject> DString::getSlice(int begin, int end)
{
    const int size = getSize();
    if (begin <= 0 && end >= size)
        return shareRef(this);
    // `begin` is clamped first because it is the lower bound for `end`. With 5 bytes, positions 3
    // and 1 become 3 and 3, an empty slice.
    begin = std::clamp(begin, 0, size);
    return newDString(view().substr(begin, std::clamp(end, begin, size) - begin));
}

Ref<DList> DString::getList()
{
    // A text may hold more bytes than a list may hold items, so this can be null for a valid
    // string.
    Ref<DList> bytes = DList::newDList(getSize());
    for (int index = 0; bytes && index < getSize(); ++index)
        bytes->setItem(index, getSeqItem(index));
    return bytes;
}

bool DString::writeRepr(ReprWriter& out)
{
    const char quote = quoteFor(view());
    const auto isPlain = [quote](char c) { return c >= ' ' && c <= '~' && c != quote && c != '\\'; };
    bool written = out.write({&quote, 1});
    for (std::string_view rest = view(); written && !rest.empty();) {
        // Printable runs are written in one go. When the run is empty, the front byte needs an
        // escape, and the loop then moves on by exactly that byte.
        const std::size_t plain = std::ranges::find_if_not(rest, isPlain) - rest.begin();
        written = plain != 0 ? out.write(rest.substr(0, plain)) : writeEscaped(out, rest.front(), quote);
        rest.remove_prefix(std::max<std::size_t>(plain, 1));
    }
    return written && out.write({&quote, 1});
}

// Counts first, then fills a string of exactly the final size. Replacing "." by "--" in "a.b.c"
// gives 5 - 2 + 4 = 7 bytes.
Ref<DString> mymemreplace(DString& text, std::string_view pattern, std::string_view substitute, int count)
{
    const uint64_t replacements = pattern.empty() ? 0 : countCuts(text.view(), pattern, count);
    if (replacements == 0)
        return shareRef(&text);
    Ref<DString> result =
        DString::newUnfilled(text.view().size() - replacements * pattern.size() + replacements * substitute.size());
    if (!result)
        return nullptr;
    char* out = result->data();
    // `out` moves on with each kept piece and substitute, so afterwards it stands where the rest
    // belongs.
    const std::string_view rest = cutAt(text.view(), pattern, count, [&](std::string_view kept) {
        out = std::ranges::copy(kept, out).out;
        out = std::ranges::copy(substitute, out).out;
    });
    std::ranges::copy(rest, out);
    return result;
}
