/*
 * Turns the engine's UTF-16 text into bytes in a `BufferStack`. Text first passes
 * `PairKeepingWriter`, which holds back a leading surrogate until the next unit shows whether it
 * completes a pair, and then the stream, which encodes it and counts it against a limit. The two
 * ways to build a `BufferWriter` differ in what happens beyond that limit: a result fails, while
 * diagnostics lose their tail.
 */
#include "xslt/engine/buffer_writer.h"

#include "xslt/engine/budget.h"
#include "xslt/engine/strings.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <utility>

namespace xslt {
namespace {

constexpr xalanc::XalanDOMChar kReplacement = u'\uFFFD';
constexpr std::size_t kMaxDiagnostics = std::size_t{8} << 20;

bool isSurrogate(char16_t unit)
{
    return U16_IS_SURROGATE(unit);
}

} // namespace

void PairKeepingWriter::write(xalanc::XalanDOMChar unit)
{
    // Taking the half out also clears it, so it is written once. After D83D, the unit DE00 leaves
    // together with it as one pair; the letter `a` would instead give U+FFFD and then `a`.
    if (const auto firstHalf = std::exchange(m_firstHalf, 0)) {
        if (U16_IS_TRAIL(unit)) {
            const xalanc::XalanDOMChar pair[] = {firstHalf, unit};
            return XalanOutputStreamPrintWriter::write(pair, 0, std::size(pair));
        }
        XalanOutputStreamPrintWriter::write(kReplacement);
    }
    if (U16_IS_LEAD(unit))
        m_firstHalf = unit;
    else
        XalanOutputStreamPrintWriter::write(isSurrogate(unit) ? kReplacement : unit);
}

void PairKeepingWriter::write(const xalanc::XalanDOMChar* text, std::size_t offset, std::size_t length)
{
    const auto units = length == xalanc::XalanDOMString::npos ? std::u16string_view(text + offset)
                                                              : std::u16string_view(text + offset, length);
    // Text without surrogates goes out in one call, but not while a half is held back: that half
    // must come out first.
    if (m_firstHalf == 0 && std::ranges::none_of(units, isSurrogate))
        return XalanOutputStreamPrintWriter::write(units.data(), 0, units.size());
    for (const char16_t unit : units)
        write(unit);
}

void PairKeepingWriter::write(const xalanc::XalanDOMString& text, std::size_t offset, std::size_t length)
{
    write(text.c_str(), offset, length);
}

BufferWriter::BufferWriter(BufferStack& target, std::size_t limit, xercesc::MemoryManager& memory)
    : m_stream(target, std::min(limit, Budget::kMaxMemory), TsiOutputStream::Excess::Fails, memory)
{
}

BufferWriter::BufferWriter(BufferStack& target, std::u16string_view encoding, xercesc::MemoryManager& memory)
    : m_stream(target, kMaxDiagnostics, TsiOutputStream::Excess::IsDropped, memory)
{
    try {
        m_stream.setOutputEncoding(toXalan(encoding.empty() ? u"UTF-8" : encoding, memory));
    } catch (const xalanc::XSLException&) {
        m_stream.setOutputEncoding(toXalan(u"UTF-8", memory));
    }
}

// The print writer flushes in its destructor, where an exception would end the process.
BufferWriter::~BufferWriter()
{
    // Has to precede the flush, which can still push text into a stream that fails on excess.
    m_stream.dropExcess();
    try {
        m_writer.flush();
    } catch (const xalanc::XSLException&) {
        // Text that cannot be encoded; the stream has let go of it.
    }
}

} // namespace xslt
