// The run of a stack, and the statements that need no file of their own.

#include "esi/evaluator/esi_processor.h"
#include "markup/messages.h"
#include "markup/regex_compare.h"

namespace VCX::ESI {

using Phase = Context::Phase;

// Takes one step after another until a step asks for something other than `GoOn`. The position and
// phase of the statements are kept in the frames of `stack`, not in locals here.
ESIProcessor::Status ESIProcessor::process(ContextStack& stack)
{
    const SizeCeiling::Watch ceiling;
    Flow flow = Flow::GoOn;
    while (flow == Flow::GoOn) {
        flow = step(stack);
        // The ceiling is looked at after each step, so the step that crossed it has already
        // finished.
        if (ceiling.reached())
            abandon("A value is too large");
    }
    if (isError())
        m_rm.setStatus(HttpStatus::InternalServerError);
    // An error wins over a suspension: a run that stops with both is reported as complete.
    return flow == Flow::Suspend && !isError() ? Status::StatusSuspended : Status::StatusComplete;
}

/// Visits the statement on top, and moves on when that is done. Never gives `Done`.
ESIProcessor::Flow ESIProcessor::step(ContextStack& stack)
{
    Context& frame = stack.top();
    // A null node means that the frame's chain is used up. Above the bottom the frame is popped,
    // and the statement that pushed it is visited again in the phase it stored. At the bottom the
    // run is over.
    if (!frame.m_node) {
        if (stack.isAtBottom())
            return Flow::EndRun;
        stack.pop();
        return Flow::GoOn;
    }
    // The bottom frame is exempt, so that after an error its statement can still be visited and
    // finished.
    if (isError() && !stack.isAtBottom())
        return Flow::EndRun;

    const Flow flow = visit(*frame.m_node, stack);
    // Only `Done` moves the frame on; otherwise node and phase stay for another visit. Returning
    // here also avoids touching `frame` after a throw has unwound the stack.
    if (flow != Flow::Done)
        return flow;
    frame.m_node = frame.m_node->getNext();
    // Phase and pending mark belong to the statement, not to the frame. Left over, the phase would
    // make runChoose() pass over the next choose as already run.
    frame.m_phase = Phase::Start;
    frame.m_pending = false;
    return frame.m_stop ? Flow::EndRun : Flow::GoOn;
}

ESIProcessor::Flow ESIProcessor::visit(const ParseNode& node, ContextStack& stack)
{
    Context& frame = stack.top();
    switch (node.getType()) {
    case Node::Type::Root: return runRoot(stack);
    case Node::Type::Conditional: return runChoose(node.as<ConditionalStatement>(), stack);
    case Node::Type::Foreach: return runForeach(node.as<ForeachStatement>(), stack);
    case Node::Type::Break: return runBreak(stack);
    case Node::Type::Return: return runReturn(node.as<ReturnStatement>(), stack);
    case Node::Type::Try: return runTry(node.as<TryStatement>(), stack);
    case Node::Type::Throw: return esithrow(stack);
    case Node::Type::Include: return runInclude(node.as<IncludeStatement>(), stack);
    case Node::Type::Eval: return runEval(node.as<EvalStatement>(), stack);
    case Node::Type::Text: frame.m_stream->insert(node.as<TextParseNode>().getText()); break;
    case Node::Type::Assignment: assign(node.as<AssignmentExpression>(), *frame.m_namespace); break;
    case Node::Type::Identifier:
    case Node::Type::Function: insertValue(node.as<Expression>(), frame); break;
    case Node::Type::Debug: setDebugging(true); break;
    // buildPage() puts this node at the head of the page, so the functions are registered before
    // the page's own statements run.
    case Node::Type::Namespace:
        for (const FunctionDefStatement& function : node.as<NamespaceParseNode>().getFunctions())
            frame.m_namespace->insertFunction(function);
        break;
    default: FRAG_ASSERT(!"a node that cannot stand in a body");
    }
    return Flow::Done;
}

// An empty body is done at once, without a frame. The phase has to be set before the push, since
// top() is the new frame afterwards.
ESIProcessor::Flow ESIProcessor::runBody(const ParseNode* body, ContextStack& stack)
{
    if (!body)
        return Flow::Done;
    stack.top().m_phase = Phase::InBody;
    stack.push(body);
    return Flow::GoOn;
}

ESIProcessor::Flow ESIProcessor::runRoot(ContextStack& stack)
{
    if (stack.top().m_phase == Phase::Start)
        return runBody(m_root.getChildListHead(), stack);
    m_rootFinished = true;
    return Flow::Done;
}

ESIProcessor::Flow ESIProcessor::runChoose(const ConditionalStatement& choose, ContextStack& stack)
{
    // The phase leaves `Start` only when a branch is pushed, so on the second visit the choice is
    // made and no test may run again.
    if (stack.top().m_phase != Phase::Start)
        return Flow::Done;
    // The first test that holds ends the search, and later ones are not evaluated. A chosen branch
    // with an empty body still counts, so the otherwise branch is not taken.
    for (const WhenStatement& when : choose.getWhens()) {
        if (testWhen(when, *stack.top().m_namespace))
            return runBody(when.getChildListHead(), stack);
    }
    return choose.getOtherwise() ? runBody(choose.getOtherwise()->getChildListHead(), stack) : Flow::Done;
}

bool ESIProcessor::testWhen(const WhenStatement& when, NamespaceContext& scope)
{
    const Ref<DObject> value = process_expression(when.getTest(), scope);
    const bool holds = value && value->isTrue();
    getDebug().addMsg(Section::Eval, Severity::Info, holds ? markup::Message::kWhenTrue : markup::Message::kWhenFalse,
                      when.getLineNo());

    // The match name gets the captures that the test has left in `scope`. A failed test removes
    // the name; a test that holds while no captures are stored leaves it as it was.
    if (const auto& matchName = when.getMatchName()) {
        if (!holds)
            scope.remove(*matchName);
        else if (DObject* matches = scope.lookup(markup::kMatchesVariable))
            scope.insert(*matchName, shareRef(matches));
    }
    return holds;
}

// The value goes into the stack rather than the frame, and `EndRun` stops the loop in process() at
// once, skipping the rest of the enclosing bodies.
ESIProcessor::Flow ESIProcessor::runReturn(const ReturnStatement& statement, ContextStack& stack)
{
    stack.m_retval = process_expression(statement.getExpression(), *stack.top().m_namespace);
    return Flow::EndRun;
}

void ESIProcessor::insertValue(const Expression& expression, Context& frame)
{
    const Ref<DObject> value = process_expression(&expression, *frame.m_namespace);
    if (!value || value.get() == Py_None)
        return;
    const Ref<DString> text = value->str();
    // The limit applies to the whole stream tree plus the new text, so many small insertions count
    // like one large one. The bytes are copied because `text` is released on return.
    if (text && SizeCeiling::admitsText(frame.m_stream->sizeOfTree() + text->getSize()))
        frame.m_stream->insertCopy(text->view());
}

} // namespace VCX::ESI
