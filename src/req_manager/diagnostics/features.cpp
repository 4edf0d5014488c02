#include "req_manager/diagnostics/features.h"

#include "scheduler/thread_state.h"
#include "utils/text/format.h"

namespace {

constexpr uint32_t kProcessorCodeMask = 0xf;

/// The flags that tell a parent which processors its children used: bits 4 to 9 and 27 to 30. The Ombrizer's is not
/// one.
constexpr uint32_t kProcessorFlags = 0x780003f0;

} // namespace

void Features::setProcessorCode(uint32_t code)
{
    m_words[0] = (m_words[0] & ~kProcessorCodeMask) | (code & kProcessorCodeMask);
}

void Features::joinChildFeatures(Features& target, Features* parent) const
{
    // A code is a number: mixed with another request's it would mean nothing.
    target.m_words[kOwnWords] |= &target == this ? m_words[0] : m_words[0] & ~kProcessorCodeMask;
    for (std::size_t word = 1; word < kOwnWords; ++word)
        target.m_words[kOwnWords + word] |= m_words[word];
    if (parent)
        parent->m_words[0] |= m_words[0] & kProcessorFlags;
}

std::string Features::format(std::string_view text, int cpuMs, int number, std::optional<std::string_view> extra,
                             ServiceType service)
{
    std::string field = formatText("%c;%x;%x;%x;%.*s", static_cast<char>(service), m_words[0], m_words[1], m_words[2],
                                   FORMAT_VIEW(text));
    if (cpuMs == kNoCpuTime)
        return field;

    joinChildFeatures(*this, this);
    field += formatText("|%x;%x;%x;%d-%ld", m_words[3], m_words[4], m_words[5], cpuMs, scaledCpuTime(cpuMs));
    if (extra)
        field += formatText(";%d;%.*s", number, FORMAT_VIEW(*extra));
    return field;
}
