#pragma once

#include "utils/buffers/buffer_stack.h"
#include "xslt/engine/failure.h"

#include <map>
#include <string>

namespace xslt {

/// A fetched document with the external entities fetched for it so far: all that the parser gets to read.
struct XmlText {
    std::string url; ///< Absolute.
    BufferStack bytes;
    bool convertedToUtf8 = false;                ///< The XML declaration no longer tells the encoding.
    std::map<std::string, BufferStack> entities; ///< By absolute URL.
};

/// How a parse ended. A suspended parse is repeated from the start once its entity has been added to the text.
struct ParseResult {
    enum class State { Parsed, Suspended, Failed };

    State state = State::Parsed;
    std::string entityUrl; ///< Suspended: the DTD subset or other external entity that is missing.
    Failure failure;       ///< Failed.
};

} // namespace xslt
