/*
 * Appends encoded output to the caller's buffer until a block would pass the limit. That block is
 * refused whole, and depending on the mode it either fails the run or vanishes silently.
 */
#include "xslt/engine/tsi_output_stream.h"

#include "utils/debug_log.h"
#include "xslt/engine/failure.h"

namespace {

constexpr std::size_t kBufferSize = 4096;

} // namespace

TsiOutputStream::TsiOutputStream(BufferStack& target, std::size_t limit, Excess excess, xercesc::MemoryManager& memory)
    : XalanOutputStream(memory, kBufferSize)
    , m_target(target)
    , m_limit(limit)
    , m_excess(excess)
{
}

void TsiOutputStream::writeData(const char* data, size_type length)
{
    const std::size_t total = static_cast<std::size_t>(m_target.length()) + length;
    if (total <= m_limit) {
        m_target.append(std::string_view(data, length));
    } else if (m_excess == Excess::Fails) {
        DEBUG_TRACE(TSIXSLTPROCESSOR,
                    "TsiOutputStream::writeData   Output exceeds max xsl output size.\n"
                    " Your size is %lu.  Max allowed is %lu\n",
                    total, m_limit);
        // Comes before the throw, so that text the base class still holds cannot cause a second
        // exception when it is flushed later.
        dropExcess();
        throw xslt::Failure{"Output buffer size limit reached"};
    }
}
