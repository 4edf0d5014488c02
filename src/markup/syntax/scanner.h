#pragma once

#include "markup/syntax/dialect.h"
#include "markup/syntax/syntax_messages.h"
#include "markup/syntax/text_run.h"

#include <vector>

namespace markup {

struct Token {
    int kind; ///< A token of the grammar or a character; 0 at the end of the page.
    /// The token's own text (names, numbers, strings) or the plain text before it (tags, `$`, the end); else null.
    const Text* text = nullptr;
};

/// Cuts one page into tokens, by longest match within a stack of start conditions. It never stops a parse: for a
/// stray character it gives a message and returns the character.
class Scanner {
public:
    /// `page` is read by its length and must outlive the tokens' texts, which live in `arena`.
    Scanner(std::string_view page, Dialect dialect, bool escapeEnabled, Arena& arena, MessageSink& messages);

    Token next();

    /// The line of the next unread byte, from 1.
    int line();

private:
    /// A start condition is the function that holds its rules. It makes one match, which need not give a token.
    using Match = std::optional<Token>;
    using Condition = Match (Scanner::*)();

    Match page();
    Match block();
    Match esiComment();
    Match escaped();
    Match tagName();
    Match closeTagName();
    Match textTag();
    Match removeTag();
    Match textBody();
    Match evalBody();
    Match removeBody();
    Match attributes();
    Match textValue();
    Match rawValue();
    Match nameValue();
    Match typeValue();
    Match onerrorValue();
    Match exprValue();
    Match assignBody();
    Match arguments();
    Match subkey();
    Match list();
    Match dict();
    Match dollar();
    Match funcOpen();
    Match varName();
    Match quoted();
    Match tripleQuoted();

    void push(Condition condition);
    void pop();
    void replace(Condition condition) { m_condition = condition; }

    bool secondGeneration() const { return m_dialect == Dialect::SecondGeneration; }
    void addUpTo(char stop);

    // The actions of the rules.
    Match addToRun();
    Match addRawText();
    Match addBlockText();
    Match addEscape();
    Match beginDollar();
    Match beginElement(int kind, Condition body = &Scanner::block, Condition value = &Scanner::exprValue);
    Match attributeName(int kind, Condition value = &Scanner::textValue);
    Match openValue();
    Match textValuePiece();
    Match closeTextValue();
    Match closeString();
    Match skipLineFeed();
    Token withRun(int kind) { return {kind, m_run.take(line())}; }
    Token withPreText(int kind) { return {kind, m_run.takeBlob(line())}; }
    Token withMatch(int kind);
    Token character() const;
    Token stray(SyntaxMessage message);

    const Dialect m_dialect;
    const bool m_escapeEnabled;
    MessageSink& m_messages;
    TextRun m_run;

    const char* m_start; ///< Of the current match.
    const char* m_cursor;
    const char* m_marker = nullptr;
    const char* const m_limit;

    const char* m_linesCountedTo;
    int m_line = 1;

    Condition m_condition = &Scanner::page;
    std::vector<Condition> m_stack;

    Condition m_body = &Scanner::block;               ///< How the open element's body is read.
    Condition m_valueAttribute = &Scanner::exprValue; ///< How its `value` attribute is read.
    Condition m_nextValue = &Scanner::textValue;      ///< How the attribute just named is read.
    bool m_valueIsEmpty = true;                       ///< Nothing of the current text value has been seen.
};

} // namespace markup
