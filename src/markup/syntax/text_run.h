#pragma once

#include "markup/syntax/arena.h"
#include "markup/syntax/syntax_tree.h"

#include <vector>

namespace markup {

/// The stretch of plain text that the scanner has passed since the last token that took one. Nothing is copied
/// unless bytes have to be dropped from it.
class TextRun {
public:
    TextRun(std::string_view page, Arena& arena)
        : m_page(page)
        , m_arena(arena)
    {
    }

    /// Extends the run by the bytes from `begin` to `end`, which follow it directly in the page.
    void add(const char* begin, const char* end);

    /// Leaves the byte added last out of the text.
    void dropLast() { m_dropped.push_back(m_run.size() - 1); }

    bool empty() const { return m_run.empty(); }

    /// Whether the run is worth keeping before a tag: more than a lone line feed or carriage return.
    bool isHtmlBlob() const { return !empty() && m_run != "\n" && m_run != "\r"; }

    /// Ends the run and gives its text, which may be empty.
    const Text* take(int line);

    /// Ends the run; null unless `isHtmlBlob()`.
    const Text* takeBlob(int line);

private:
    std::string_view m_page;
    Arena& m_arena;
    std::string_view m_run;
    std::vector<std::size_t> m_dropped; ///< Offsets into the run, ascending.
};

} // namespace markup
