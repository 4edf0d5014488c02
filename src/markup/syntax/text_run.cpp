#include "markup/syntax/text_run.h"

#include <string>
#include <utility>

namespace markup {

void TextRun::add(const char* begin, const char* end)
{
    m_run = std::string_view(empty() ? begin : m_run.data(), end);
}

const Text* TextRun::take(int line)
{
    const std::string_view run = std::exchange(m_run, {});
    if (run.empty())
        return m_arena.make(Text{"", 0, line});
    if (m_dropped.empty())
        return m_arena.make(Text{run, run.data() - m_page.data(), line});

    std::string kept;
    std::size_t from = 0;
    for (const std::size_t dropped : m_dropped) {
        kept += run.substr(from, dropped - from);
        from = dropped + 1;
    }
    kept += run.substr(from);
    m_dropped.clear();
    return m_arena.make(Text{m_arena.copy(kept), std::nullopt, line});
}

const Text* TextRun::takeBlob(int line)
{
    if (isHtmlBlob())
        return take(line);
    m_run = {};
    return nullptr;
}

} // namespace markup
