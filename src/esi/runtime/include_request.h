#pragma once

#include "esi/runtime/context_stack.h"
#include "req_manager/fetch/include.h"

namespace VCX::ESI {

/// What a page keeps of an include while its child request runs, and gets back when the child reports.
struct IncludeRequest final : IncludeContext, PooledObject<IncludeRequest> {
    std::string url; ///< Absolute; for messages.
    int line = 0;
    bool eval = false; ///< It fetches the source of an eval.

    /// The place kept for the child's body; it outlives the child.
    OutputStream* outputStream = nullptr;
    /// What to run if the include fails; null when no attempt encloses it, and for an eval.
    std::unique_ptr<ContextStack> contextStack;

    int responseCode = 0; ///< The child's status, once it has reported.
};

} // namespace VCX::ESI
