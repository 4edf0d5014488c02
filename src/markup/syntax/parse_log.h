#pragma once

#include "markup/syntax/constructs.h"
#include "markup/syntax/scanner.h"

namespace markup {

/// What a parse reports as it goes: failed checks, at the scanner's line, and the constructs met.
class ParseLog {
public:
    ParseLog(Scanner& scanner, MessageSink& messages)
        : m_scanner(scanner)
        , m_messages(messages)
    {
    }

    /// Gives `message`. Always false, so that a check can return it.
    bool fail(SyntaxMessage message)
    {
        m_messages.error(message, m_scanner.line());
        return false;
    }

    void note(Construct construct) { m_constructs.add(construct); }
    const ConstructSet& constructs() const { return m_constructs; }

private:
    Scanner& m_scanner;
    MessageSink& m_messages;
    ConstructSet m_constructs;
};

} // namespace markup
