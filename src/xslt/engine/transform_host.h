#pragma once

#include "utils/buffers/buffer_stack.h"

#include <optional>
#include <string>
#include <string_view>

namespace xslt {

/// What a running transformation needs of its request. Called on the thread that runs it.
class TransformHost {
public:
    /// The body at an absolute URL, for `document()`; nothing when it cannot be had. May block.
    virtual std::optional<BufferStack> fetchXMLDocSync(const std::string& url) = 0;

    /// The text of a request variable, or of its entry `key`; empty when there is none.
    virtual std::string readVariable(std::string_view name, std::optional<std::string_view> key) = 0;

    /// A line for the debug log, which shows the important ones at its usual level.
    virtual void debugMessage(const char* text, bool important) = 0;

protected:
    ~TransformHost() = default;
};

} // namespace xslt
