#pragma once

#include "esi/runtime/context.h"

#include <vector>

namespace VCX::ESI {

/// The frames of one run: of the page, of a user function, or of an except branch that a failed include enters later.
/// The bottom frame holds no statement of a body, and is never popped.
class ContextStack {
public:
    /// The node of the bottom frame is the page's root, or null.
    ContextStack(const ParseNode* root, NamespaceContext& scope, OutputStream& stream);

    Context& top() { return *m_frames.back(); }
    bool isAtBottom() const { return m_frames.size() == 1; }

    /// Starts `body` in a new frame, with the scope and the stream of the frame below.
    Context& push(const ParseNode* body);
    void pop() { m_frames.pop_back(); }

    /// Pops frames until one passes `isTarget`, and returns it; null when that leaves only the bottom frame.
    Context* unwindTo(bool (Context::*isTarget)() const);
    void unwindToBottom() { m_frames.resize(1); }

    /// A stack that, when it is run, enters the except branch of the innermost attempt that is running now; null when
    /// none is. It sees the variables as they are now, and writes to the same streams as this one.
    std::unique_ptr<ContextStack> copyExceptionalContextStack() const;

    /// What the `return` of a user function has left; may be null.
    Ref<DObject> m_retval;

private:
    ContextStack() = default;

    std::vector<std::unique_ptr<NamespaceContext>> m_copiedScopes;
    std::vector<std::unique_ptr<Context>> m_frames;
};

} // namespace VCX::ESI
