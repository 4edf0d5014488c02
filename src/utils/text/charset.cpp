/*
 * Converts text between character sets with ICU and keeps a process-wide list of the sets looked
 * up. All conversions end in `ConvertBufferStack`, which opens one converter for each side and
 * feeds the source's segments through a `Conversion`; the string versions wrap their text in a
 * buffer stack first. The list of sets serves `LookupAlias` alone.
 */
#include "utils/text/charset.h"

#include "common/util/immortal.h"
#include "utils/text/ascii.h"

#include <list>
#include <mutex>
#include <unicode/ucnv.h>

namespace {

constexpr std::string_view kUtf8 = "utf-8";
constexpr std::size_t kPivotUnits = 2048;
constexpr std::size_t kOutputBytes = 8192;

using Converter = icu::LocalUConverterPointer;

/// Null for an unknown name.
Converter openConverter(std::string_view charset)
{
    UErrorCode status = U_ZERO_ERROR;
    return Converter(ucnv_open(std::string(charset).c_str(), &status));
}

/// Converts a text piece by piece; a character may span two pieces.
class Conversion {
public:
    Conversion(Converter from, Converter to, BufferStack& destination)
        : m_from(std::move(from))
        , m_to(std::move(to))
        , m_destination(destination)
    {
    }

    // `isLast` makes ICU flush: a character still incomplete then counts as malformed, whereas
    // before the last piece it is held back until the next one.
    void convert(std::string_view piece, bool isLast)
    {
        const char* next = piece.data();
        UErrorCode status;
        do {
            char output[kOutputBytes];
            char* written = output;
            // ICU does nothing when handed a failed status, so the overflow of the previous round
            // must be cleared.
            status = U_ZERO_ERROR;
            // The first `false` means no reset: converter state and pivot contents carry over
            // between rounds and pieces. `next` moves past what was consumed, so a full output
            // buffer only leads to another round.
            ucnv_convertEx(m_to.getAlias(), m_from.getAlias(), &written, std::end(output), &next,
                           piece.data() + piece.size(), m_pivot, &m_pivotRead, &m_pivotWritten, std::end(m_pivot),
                           false, isLast, &status);
            m_destination.append(std::string_view(output, written));
        } while (status == U_BUFFER_OVERFLOW_ERROR);
    }

private:
    Converter m_from;
    Converter m_to;
    BufferStack& m_destination;
    UChar m_pivot[kPivotUnits];
    // Both pointers point into this very object, so it must stay where it was constructed.
    UChar* m_pivotRead = m_pivot;
    UChar* m_pivotWritten = m_pivot;
};

// A list, because callers keep pointers to its entries and adding to a list moves none of them.
struct KnownEncodings {
    std::mutex mutex;
    std::list<EncodingList> entries;
};

} // namespace

const EncodingList* EncodingList::LookupAlias(std::string_view alias)
{
    // An ambiguous alias, such as Shift_JIS, comes with a warning status and is no failure.
    UErrorCode status = U_ZERO_ERROR;
    const char* canonical = ucnv_getAlias(std::string(alias).c_str(), 0, &status);
    if (U_FAILURE(status) || !canonical)
        return nullptr;

    static Immortal<KnownEncodings> known;
    // Held over both search and insertion, so that two threads cannot add the same set twice.
    const std::lock_guard lock(known->mutex);
    for (const EncodingList& entry : known->entries) {
        if (ascii::equalsIgnoreCase(entry.name, canonical))
            return &entry;
    }

    // Opened only to ask for its character sizes; it closes on return.
    const Converter converter = openConverter(canonical);
    if (converter.isNull())
        return nullptr;
    const char* mime = ucnv_getStandardName(canonical, "MIME", &status);
    known->entries.push_back({canonical, mime ? mime : canonical, ucnv_getMaxCharSize(converter.getAlias()),
                              ucnv_getMinCharSize(converter.getAlias())});
    return &known->entries.back();
}

int ConvertBufferStack(const BufferStack& source, BufferStack& destination, std::string_view fromCharset,
                       std::string_view toCharset)
{
    // Tested before the names, so an empty source gives 0 even with an unknown character set.
    if (source.empty())
        return 0;
    Converter from = openConverter(fromCharset);
    Converter to = openConverter(toCharset);
    if (from.isNull() || to.isNull())
        return -1;

    Conversion conversion(std::move(from), std::move(to), destination);
    std::size_t rest = source.length();
    for (const std::string_view segment : source.segments()) {
        // Reaches 0 at the final segment: with segments of 5 and 3 bytes, `rest` goes from 8 to 3
        // to 0, and only the second is flushed.
        rest -= segment.size();
        conversion.convert(segment, rest == 0);
    }
    return destination.length();
}

int BufferStackFromUTF8(const BufferStack& source, BufferStack& destination, std::string_view charset)
{
    return ConvertBufferStack(source, destination, kUtf8, charset);
}

int BufferStackToUTF8(const BufferStack& source, BufferStack& destination, std::string_view charset)
{
    return ConvertBufferStack(source, destination, charset, kUtf8);
}

std::optional<std::string> ConvertBuffer(std::string_view text, std::string_view fromCharset,
                                         std::string_view toCharset)
{
    BufferStack source;
    source.insert(text, BufferStack::kEnd);
    BufferStack converted;
    // Covers both the -1 for an unknown name and the 0 for an empty text.
    if (ConvertBufferStack(source, converted, fromCharset, toCharset) <= 0)
        return std::nullopt;
    return converted.toString();
}

std::optional<std::string> BufferFromUTF8(std::string_view text, std::string_view charset)
{
    return ConvertBuffer(text, kUtf8, charset);
}

std::optional<std::string> BufferToUTF8(std::string_view text, std::string_view charset)
{
    return ConvertBuffer(text, charset, kUtf8);
}
