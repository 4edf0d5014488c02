#pragma once

// The numbered messages of URL rewriting.

#include "processors/ombrizer/replacement.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "utils/text/format.h"

namespace rewrite_messages {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

inline void badExpression(TsiDebug& debug, std::string_view pattern, std::string_view reason)
{
    debug.addMsg(Eval, Warning, "[2029]: Bad regular expression '%.*s', %.*s\n.\n", FORMAT_VIEW(pattern),
                 FORMAT_VIEW(reason));
}

inline void unclosedReference(TsiDebug& debug)
{
    debug.addMsg(Eval, Warning, "[2031]: '$(' sign not closed in regex replacement.\n");
}

inline void replacing(TsiDebug& debug, std::string_view before, std::string_view after)
{
    if (debug.wantsInfo())
        debug.addMsg(Eval, Info, "[2032]: Replacing object '%.*s' with '%.*s'.\n", FORMAT_VIEW(before),
                     FORMAT_VIEW(after));
}

inline void testing(TsiDebug& debug, std::string_view value, std::string_view pattern)
{
    if (debug.wantsInfo())
        debug.addMsg(Eval, Info, "[2033]: Testing object '%.*s' against regex '%.*s'.\n", FORMAT_VIEW(value),
                     FORMAT_VIEW(pattern));
}

inline void tooManyPieces(TsiDebug& debug, std::string_view replacement)
{
    debug.addMsg(Eval, Info, "[2035]: The maximum limit (%d) od substitutions was reached: subst = %.*s\n",
                 kMaxReplacementPieces, FORMAT_VIEW(replacement));
}

} // namespace rewrite_messages
