#include "tsi/nodes/output_writer.h"

#include "pyemul/dstring.h"
#include "pyemul/size_ceiling.h"
#include "utils/buffers/buffer_stack.h"

namespace OldTSI {

namespace {

// Up to here a copy is smaller than the segment that would share the text.
constexpr int kLongestCopiedText = 48;

} // namespace

void OutputWriter::write(const BufferStack& text)
{
    if (!admits(text.length()))
        return;
    if (text.length() > kLongestCopiedText) {
        m_target->append(text);
        return;
    }
    for (const std::string_view segment : text.segments())
        m_target->append(segment);
}

void OutputWriter::take(BufferStack& text)
{
    if (admits(text.length()))
        m_target->appendAndRemove(text);
}

void OutputWriter::writeValue(DObject* value)
{
    // Past the ceiling the page has failed, and printing a container only takes time.
    if (!value || value == Py_None || !SizeCeiling::admitsText(m_copiedBytes))
        return;
    if (m_keeper && value->isContainer()) {
        m_written = true;
        m_target = &m_keeper(*value);
        return;
    }
    const Ref<DString> text = value->str();
    if (!text)
        return;
    m_copiedBytes += text->view().size();
    if (SizeCeiling::admitsText(m_copiedBytes) && admits(text->getSize()))
        m_target->append(text->view());
}

bool OutputWriter::admits(int length)
{
    m_written = true;
    return SizeCeiling::admitsText(static_cast<uint64_t>(m_target->length()) + static_cast<uint64_t>(length));
}

} // namespace OldTSI
