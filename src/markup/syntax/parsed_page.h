#pragma once

#include "markup/syntax/constructs.h"
#include "markup/syntax/dialect.h"
#include "markup/syntax/syntax_tree.h"

#include <memory>

class BufferStack;
class TsiDebug;

namespace markup {

enum class ParseResult {
    Accepted = 0,
    Refused = 1, ///< A syntax error or a failed check; its numbered message has been given.
    TooDeep = 2, ///< The parser's stack would exceed 10000 entries; no message.
};

/// One page, scanned, parsed and checked. Owns the syntax tree.
class ParsedPage {
public:
    /// Parses `page`, which must stay unchanged while this object lives. Syntax messages (numbers 1000 to 1028) go to
    /// `messages`. Backslash escapes follow metadata `vcx-disable-esi-backslash` as the dialect reads it.
    ParsedPage(const BufferStack& page, Dialect dialect, TsiDebug& messages);
    ~ParsedPage();

    ParseResult result() const;

    /// The page's statements and the text after the last of them. Only for an accepted page.
    const Body& body() const;

    /// What the parser met, also before a failure.
    const ConstructSet& constructs() const;

    /// `text` as a buffer that outlives this object. It shares the page's blocks unless something was dropped.
    std::unique_ptr<BufferStack> share(const Text& text) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace markup
