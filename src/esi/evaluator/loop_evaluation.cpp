// foreach and break.

#include "esi/evaluator/esi_processor.h"
#include "markup/messages.h"

namespace VCX::ESI {
namespace {

using Phase = Context::Phase;

/// A dictionary gives its (key, value) pairs. Null for a value that cannot be iterated.
Ref<DSequence> sequenceOf(DObject* collection)
{
    if (const DDict* dictionary = asDDictOrNull(collection))
        return dictionary->getItems();
    return shareRef(asDSequenceOrNull(collection));
}

void setLoopVariables(const Loop& loop, NamespaceContext& scope)
{
    std::string name = loop.itemName;
    const auto set = [&](std::string_view suffix, int32_t value) {
        name.resize(loop.itemName.size());
        scope.insert(name.append(suffix), DInt::newDInt(value));
    };

    const bool first = loop.index == 0;
    const bool last = loop.index == loop.size - 1;
    if (first)
        set("_sequence_size", loop.size);
    if (first || last || loop.index == 1)
        set("_start", first);
    if (first || last)
        set("_end", last);
    set("_index", loop.index);
    set("_number", loop.index + 1);
    set("_even", loop.index % 2);
    set("_odd", 1 - loop.index % 2);

    // The body may have deleted items meanwhile.
    Ref<DObject> item = loop.collection->getSeqItem(loop.index);
    scope.insert(loop.itemName, item ? std::move(item) : noneRef());
}

} // namespace

ESIProcessor::Flow ESIProcessor::runForeach(const ForeachStatement& statement, ContextStack& stack)
{
    Context& frame = stack.top();
    if (frame.m_phase == Phase::Start)
        frame.m_loop = startLoop(statement, frame);
    if (!frame.m_loop)
        return Flow::Done;

    // An iteration that a break prevents still counts.
    if (frame.m_phase == Phase::InLastIteration || !countIteration(*frame.m_loop) || frame.m_pending) {
        frame.m_loop.reset();
        return closePlace(frame);
    }

    Loop& loop = *frame.m_loop;
    setLoopVariables(loop, *frame.m_namespace);
    frame.m_phase = ++loop.index < loop.size ? Phase::InIteration : Phase::InLastIteration;
    stack.push(statement.getChildListHead()).m_stream = loop.stream;
    return Flow::GoOn;
}

/// Null when there is nothing to iterate.
std::unique_ptr<Loop> ESIProcessor::startLoop(const ForeachStatement& statement, Context& frame)
{
    if (m_noIteration || !statement.getChildListHead())
        return nullptr;
    const Ref<DObject> collection = process_expression(&statement.getCollection(), *frame.m_namespace);
    std::string itemName = evaluateToText(statement.getItem(), *frame.m_namespace).value_or("item");

    const Ref<DSequence> sequence = sequenceOf(collection.get());
    if (!sequence || sequence->getSize() == 0)
        return nullptr;
    return std::make_unique<Loop>(Loop{sequence, sequence->getSize(), 0, std::move(itemName), &openPlace(frame)});
}

/// False when a limit ends the loop, which then leaves nothing in the page.
bool ESIProcessor::countIteration(const Loop& loop)
{
    incIterCount();
    if (getIterCount() <= m_maxIterCount && loop.stream->size() <= m_maxIterSize && hasTimeLeft())
        return true;
    loop.stream->clearAndLock();
    return false;
}

ESIProcessor::Flow ESIProcessor::runBreak(ContextStack& stack)
{
    Context* loopFrame = stack.unwindTo(&Context::isLoopFrame);
    if (!loopFrame) {
        // The parser accepts a break in a function that is defined inside a loop.
        getDebug().addMsg(Section::Eval, Severity::Error, markup::Message::kBreakOutsideLoop);
        return esithrow_uncatchable(stack, "Break outside of a loop");
    }
    // A saved stack runs when the loop has long been over.
    if (loopFrame->m_stop)
        return Flow::EndRun;
    loopFrame->m_pending = true;
    return Flow::GoOn;
}

} // namespace VCX::ESI
