#include "markup/syntax/scanner.h"

#include "common/util/invariant.h"
#include "markup/syntax/grammar.h"

#include <cstring>
#include <utility>

namespace markup {

Scanner::Scanner(std::string_view page, Dialect dialect, bool escapeEnabled, Arena& arena, MessageSink& messages)
    : m_dialect(dialect)
    , m_escapeEnabled(escapeEnabled)
    , m_messages(messages)
    , m_run(page, arena)
    , m_start(page.data())
    , m_cursor(page.data())
    , m_limit(page.data() + page.size())
    , m_linesCountedTo(page.data())
{
}

Token Scanner::next()
{
    while (m_cursor < m_limit) {
        m_start = m_cursor;
        if (const Match token = (this->*m_condition)())
            return *token;
    }
    return withPreText(TOKEN_END);
}

int Scanner::line()
{
    while (m_linesCountedTo < m_cursor) {
        const void* lineFeed = std::memchr(m_linesCountedTo, '\n', m_cursor - m_linesCountedTo);
        m_linesCountedTo = lineFeed ? static_cast<const char*>(lineFeed) + 1 : m_cursor;
        m_line += lineFeed != nullptr;
    }
    return m_line;
}

void Scanner::push(Condition condition)
{
    m_stack.push_back(std::exchange(m_condition, condition));
}

void Scanner::pop()
{
    FRAG_ASSERT(!m_stack.empty());
    m_condition = m_stack.back();
    m_stack.pop_back();
}

void Scanner::addUpTo(char stop)
{
    const void* found = std::memchr(m_cursor, stop, m_limit - m_cursor);
    m_cursor = found ? static_cast<const char*>(found) : m_limit;
    addToRun();
}

Scanner::Match Scanner::addToRun()
{
    m_run.add(m_start, m_cursor);
    return {};
}

Scanner::Match Scanner::addEscape()
{
    addToRun();
    if (m_escapeEnabled) {
        m_run.dropLast();
        push(&Scanner::escaped);
    }
    return {};
}

Scanner::Match Scanner::beginDollar()
{
    push(&Scanner::dollar);
    return m_run.empty() && !secondGeneration() ? Token{'$'} : withRun('$');
}

Scanner::Match Scanner::beginElement(int kind, Condition body, Condition value)
{
    m_body = body;
    m_valueAttribute = value;
    replace(&Scanner::attributes);
    return Token{kind};
}

Scanner::Match Scanner::attributeName(int kind, Condition value)
{
    m_nextValue = value;
    return Token{kind};
}

Scanner::Match Scanner::openValue()
{
    push(std::exchange(m_nextValue, &Scanner::textValue));
    m_valueIsEmpty = true;
    return {};
}

// The first generation collects a text value until a `$` or the quote; the second returns each piece at once.
Scanner::Match Scanner::textValuePiece()
{
    addToRun();
    const bool lastPiece = m_cursor < m_limit && *m_cursor == '"';
    if (secondGeneration() && !lastPiece)
        return withRun(TOKEN_STRING);
    return {};
}

Scanner::Match Scanner::closeTextValue()
{
    pop();
    if (secondGeneration() || !m_run.empty())
        return withRun(TOKEN_STRING);
    if (m_valueIsEmpty)
        return withRun(TOKEN_EMPTYSTRING);
    return {};
}

Scanner::Match Scanner::closeString()
{
    pop();
    return withRun(m_run.empty() ? TOKEN_EMPTYSTRING : TOKEN_STRING);
}

Scanner::Match Scanner::skipLineFeed()
{
    if (!m_run.empty()) {
        addToRun();
        m_run.dropLast();
    }
    return {};
}

Token Scanner::withMatch(int kind)
{
    addToRun();
    return withRun(kind);
}

// A NUL must not be taken for the end of the page.
Token Scanner::character() const
{
    const auto byte = static_cast<unsigned char>(*m_start);
    return {byte != 0 ? byte : '#'};
}

Token Scanner::stray(SyntaxMessage message)
{
    m_cursor = m_start + 1;
    m_messages.error(message, line());
    return character();
}

} // namespace markup
