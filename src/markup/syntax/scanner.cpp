#include "markup/syntax/scanner.h"

#include "common/util/invariant.h"
#include "markup/syntax/grammar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace markup {
namespace {

// Plain text is most of a page, so it is examined a stride at a time. The compiler turns that into vector
// instructions as long as the test has no branches; hence `&` and `|`.
constexpr int kStride = 64;

template <typename Test>
int countInStride(const char* start, Test test)
{
    uint8_t count = 0;
    for (int offset = 0; offset < kStride; ++offset)
        count += test(start + offset);
    return count;
}

/// The bytes that the two tests below read.
constexpr int kLookahead = 6;

/// True for "<esi:", "</esi:" and "<!--esi", with either prefix, and for next to nothing in HTML.
constexpr auto mayBeginMarkup = [](const char* at) -> uint8_t {
    return (at[0] == '<') & ((at[4] == ':') | (at[5] == ':') | ((at[1] == '!') & (at[5] == 's')));
};

constexpr auto mayEndBlockText = [](const char* at) -> uint8_t {
    return mayBeginMarkup(at) | (at[0] == '$') | (at[0] == '\\');
};

/// The first place that passes the test, or that is too near the limit for it.
template <typename Test>
const char* skipUntil(Test test, const char* at, const char* limit)
{
    while (limit - at >= kStride + kLookahead && countInStride(at, test) == 0)
        at += kStride;
    while (limit - at >= kLookahead && !test(at))
        ++at;
    return at;
}

} // namespace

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
    const auto isLineFeed = [](const char* at) { return *at == '\n'; };
    for (; m_cursor - m_linesCountedTo >= kStride; m_linesCountedTo += kStride)
        m_line += countInStride(m_linesCountedTo, isLineFeed);
    if (m_linesCountedTo < m_cursor)
        m_line += static_cast<int>(std::count(std::exchange(m_linesCountedTo, m_cursor), m_cursor, '\n'));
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

Scanner::Match Scanner::addRawText()
{
    m_cursor = skipUntil(mayBeginMarkup, m_cursor, m_limit);
    return addToRun();
}

Scanner::Match Scanner::addBlockText()
{
    m_cursor = skipUntil(mayEndBlockText, m_cursor, m_limit);
    return addToRun();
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
