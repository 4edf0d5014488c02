#pragma once

#include "esi/runtime/namespace_context.h"
#include "esi/runtime/output_stream.h"
#include "pyemul/dsequence.h"

namespace VCX::ESI {

struct IncludeRequest;
class ParseNode;

/// A `foreach` in progress.
struct Loop {
    Ref<DSequence> collection;
    int32_t size = 0; ///< As it was at the start.
    int32_t index = 0;
    std::string itemName;
    OutputStream* stream = nullptr; ///< What the loop writes, so that a limit can take it all back.
};

/// One frame of the interpreter: a body that is being run. A statement with a body of its own notes in `m_phase` how
/// far it has come, pushes a frame for that body, and is visited again when that frame is gone.
struct Context : PooledObject<Context> {
    enum class Phase {
        Start,
        InBody,      ///< The page's statements, the chosen branch, or what an eval has fetched.
        InIteration, ///< More iterations follow.
        InLastIteration,
        InAttempt,
        InExcept,
        AwaitingSource, ///< The run is suspended for the include of an eval.
    };

    Context(const ParseNode* first, NamespaceContext& scope, OutputStream& stream)
        : m_node(first)
        , m_namespace(&scope)
        , m_stream(&stream)
    {
    }

    bool isLoopFrame() const { return m_phase == Phase::InIteration || m_phase == Phase::InLastIteration; }
    bool isTryFrame() const { return m_phase == Phase::InAttempt || m_phase == Phase::InExcept; }

    /// Gives the body a scope of its own, inside the one that it had.
    void openScope()
    {
        m_ownScope = std::make_unique<NamespaceContext>(m_namespace);
        m_namespace = m_ownScope.get();
    }

    const ParseNode* m_node; ///< The statement being run; null at the end of the body.
    NamespaceContext* m_namespace;
    OutputStream* m_stream;
    std::unique_ptr<NamespaceContext> m_ownScope;
    bool m_exceptionsHandled = false; ///< The body is an attempt.
    bool m_stop = false;              ///< The frame is a saved copy: the run ends when its statement is done.

    // The state of the statement being run.
    Phase m_phase = Phase::Start;
    bool m_pending = false; ///< An exception or a break has ended its body.
    std::unique_ptr<Loop> m_loop;
    OutputStream* m_asyncstream = nullptr;      ///< What a try writes, so that a failure can take it back.
    std::size_t m_includesBefore = 0;           ///< How many includes the page had started before the try or loop.
    IncludeRequest* m_pendingInclude = nullptr; ///< The fetch that an eval waits for.
};

} // namespace VCX::ESI
