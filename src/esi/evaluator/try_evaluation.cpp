// try and throw.

#include "esi/evaluator/esi_processor.h"
#include "markup/messages.h"

namespace VCX::ESI {
namespace {

using Phase = Context::Phase;

Context& pushBranch(const ParseNode* body, Phase phase, ContextStack& stack)
{
    // `tryFrame` is read again after the push, so the stack has to keep references to lower frames
    // valid while it grows.
    Context& tryFrame = stack.top();
    tryFrame.m_phase = phase;
    // A failure of the attempt must not be taken for one of the except branch that starts now.
    tryFrame.m_pending = false;

    Context& branch = stack.push(body);
    branch.openScope();
    branch.m_stream = tryFrame.m_asyncstream;
    return branch;
}

} // namespace

// Visited at the start and again after each branch. `m_pending`, set by esithrow(), tells a failed
// branch from one that ran to its end; the phase tells which branch it was.
ESIProcessor::Flow ESIProcessor::runTry(const TryStatement& statement, ContextStack& stack)
{
    Context& frame = stack.top();
    if (frame.m_phase == Phase::Start)
        return enterAttempt(statement, stack);
    if (!frame.m_pending)
        return closePlace(frame);
    return frame.m_phase == Phase::InAttempt ? enterExcept(statement, stack) : rethrow(statement, stack);
}

ESIProcessor::Flow ESIProcessor::enterAttempt(const TryStatement& statement, ContextStack& stack)
{
    Context& frame = stack.top();
    frame.m_asyncstream = &openPlace(frame);
    pushBranch(statement.getAttempt(), Phase::InAttempt, stack).m_exceptionsHandled = true;
    return Flow::GoOn;
}

ESIProcessor::Flow ESIProcessor::enterExcept(const TryStatement& statement, ContextStack& stack)
{
    // The fresh stream has to be in place before pushBranch() hands `m_asyncstream` to the except
    // branch. Without an except branch the failure ends here and the page goes on.
    discardTryOutput(stack.top(), std::make_unique<OutputStream>());
    if (!statement.getExcept())
        return closePlace(stack.top());
    getDebug().addMsg(Section::Eval, Severity::Info, markup::Message::kNextBranch, statement.getExcept()->getLineNo());
    pushBranch(statement.getExcept(), Phase::InExcept, stack);
    return Flow::GoOn;
}

ESIProcessor::Flow ESIProcessor::rethrow(const TryStatement& statement, ContextStack& stack)
{
    getDebug().addMsg(Section::Eval, Severity::Info, markup::Message::kAllBranchesFailed, statement.getLineNo());
    discardTryOutput(stack.top(), nullptr);
    // The frame goes before the new throw, or the search for a try could stop at this one again.
    stack.pop();
    return esithrow(stack);
}

/// Takes what the try has written out of the page, and lets it go on in `replacement`. A page that is being debugged
/// keeps it all.
void ESIProcessor::discardTryOutput(Context& frame, std::unique_ptr<OutputStream> replacement)
{
    if (getDebug().isDebugging())
        return;
    // The raw pointer is taken before `replacement` is moved from below. Ownership then passes to
    // the page or to `m_cutStreams`, so the frame never owns its stream.
    OutputStream& failed = *std::exchange(frame.m_asyncstream, replacement.get());
    failed.clearAndLock();
    if (failed.isAttached()) {
        retireStream(failed.replaceBy(std::move(replacement)), frame.m_includesBefore);
    } else if (replacement) {
        // An earlier failure of the same attempt has filled its place, so this one writes beside the page.
        m_cutStreams.push_back(std::move(replacement));
    }
}

ESIProcessor::Flow ESIProcessor::esithrow(ContextStack& stack)
{
    Context* tryFrame = stack.unwindTo(&Context::isTryFrame);
    if (!tryFrame)
        return esithrow_uncatchable(stack, "Exception uncaught\n");
    // `GoOn` lets step() visit the try again, and the mark makes runTry() treat the branch as
    // failed.
    tryFrame->m_pending = true;
    return Flow::GoOn;
}

ESIProcessor::Flow ESIProcessor::esithrow_uncatchable(ContextStack& stack, std::string_view text)
{
    // Unwinding puts the bottom frame on top; with an error set, step() would end the run at any
    // higher frame without finishing the root.
    stack.unwindToBottom();
    setError(text);
    return Flow::GoOn;
}

} // namespace VCX::ESI
