/*
 * Runs a loop body once for each item of a list, dictionary, string or integer range. prepare
 * names the loop variables, finds the items and checks the limits; iterate then clones the body
 * for each turn, runs it and folds its output into text where it can. The position is kept in
 * members, so a turn that suspends is taken up again at the same index with the same child. Every
 * turn counts towards a total that the page keeps for all its loops. A loop that stops early for a
 * limit is marked as failed, which hides its output.
 */
#include "tsi/nodes/for_each_parse_node.h"

#include "common/util/int32.h"
#include "pyemul/values.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "tsi/nodes/func_parse_node.h"
#include "tsi/nodes/operator_parse_node.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/nodes/text_parse_node.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

namespace {

/// A list or dictionary that a finished turn wrote. Its text is taken when the page is serialized, as that of the node
/// that wrote it would have been: the page may change it until then.
class WrittenValueNode final : public ConcreteNode<WrittenValueNode, BoolExpParseNode> {
public:
    explicit WrittenValueNode(DObject& value)
        : ConcreteNode(NodeType::Func, kNoLine)
    {
        m_pPythonObj = Ref<DObject>::share(&value);
        // The value is already there, so the node counts as processed from the start.
        setNodeState(NodeStatus::Complete);
    }

    void serialize(OutputWriter& out) override { out.writeValue(m_pPythonObj.get()); }

private:
    ProcessResult run(TsiNameSpace&, TSIProcessor&) override { return ProcessResult::Done; }
};

/// In the order of `Variable`.
constexpr std::string_view kVariableSuffixes[] = {
    "", "_index", "_start", "_end", "_odd", "_even", "_number", "_sequence_size",
};

/// A negative setting lifts the limit.
int64_t iterationLimit()
{
    // The cast turns -1 into 4294967295, and widening to 64 bits keeps sums with this limit from
    // overflowing.
    return static_cast<uint32_t>(getMetadata(Metadata::MaxEsiIterationCount));
}

} // namespace

ForEachParseNode::ForEachParseNode(int line, Expression item, Expression collection, Body body)
    : ConcreteNode(NodeType::ForEach, line)
    , m_item(std::move(item))
    , m_collection(std::move(collection))
    , m_body(std::move(body))
{
}

ProcessResult ForEachParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!isResuming() && !prepare(ns, page))
        return ProcessResult::Done;
    const ProcessResult result = iterate(ns, page);
    // The items are needed again only if the loop is to be resumed.
    if (result != ProcessResult::Suspended)
        m_items.reset();
    // A break ends here and must not reach an outer loop. Other results, such as one that ends a
    // function, go on upwards.
    return result == ProcessResult::Break ? ProcessResult::Done : result;
}

bool ForEachParseNode::prepare(TsiNameSpace& ns, TSIProcessor& page)
{
    if (isMetadataOn(Metadata::DisableEsiIteration) || !nameVariables(ns, page) || !evaluateCollection(ns, page))
        return false;
    // Set before the limits are checked, so the size can be read even after a loop that was
    // refused. A count beyond the 32-bit range is capped.
    setVariable(ns, SequenceSize, saturateToInt32(m_count));
    // The whole loop must fit into what is left: with a limit of 100 and 60 turns already counted,
    // 40 items pass and 41 are refused.
    return m_body.root && m_body.size <= getMetadata(Metadata::MaxEsiIterationSize)
        && m_count + page.iterationCount() <= iterationLimit();
}

bool ForEachParseNode::nameVariables(TsiNameSpace& ns, TSIProcessor& page)
{
    const Ref<DObject> item = m_item ? m_item->evaluateToValue(ns, page) : DString::newDString("item");
    const Ref<DString> name = asDStringOrNull(item.get()) ? item->str() : DObject::staticRepr(item.get());
    if (!name)
        return false;
    // An item named `x` gives `x`, `x_index`, `x_start` and so on up to `x_sequence_size`. The
    // loop does not start unless all the names could be made, so later code uses them unchecked.
    for (std::size_t variable = 0; variable < m_names.size(); ++variable) {
        m_names[variable] = DString::concat(name->view(), kVariableSuffixes[variable]);
        if (!m_names[variable])
            return false;
    }
    return true;
}

bool ForEachParseNode::evaluateCollection(TsiNameSpace& ns, TSIProcessor& page)
{
    // `[a..b]` is never built as a list, so the limit on lists does not apply.
    if (OperatorParseNode* loneRange = FuncParseNode::loneRangeOf(*m_collection)) {
        // m_items stays null here, which tells setVariables to compute each item from the start
        // and the step.
        const IntegerRange range = loneRange->evaluateBounds(ns, page);
        m_rangeStart = range.first;
        m_rangeStep = range.step();
        m_count = range.count();
        return true;
    }

    const Ref<DObject> collection = m_collection->evaluateToValue(ns, page);
    if (const DDict* dictionary = asDDictOrNull(collection.get()))
        m_items = dictionary->getItems();
    else if (DList* list = asDListOrNull(collection.get()))
        m_items = list->getList();
    else
        m_items = shareRef(asDStringOrNull(collection.get()));
    m_count = m_items ? m_items->getSize() : 0;
    // A value that is none of the three kinds leaves m_items null, and the loop does not run. An
    // empty list is different: it passes with a count of 0.
    return m_items != nullptr;
}

ProcessResult ForEachParseNode::iterate(TsiNameSpace& ns, TSIProcessor& page)
{
    // Only the first pass can be a resumed one. Its child exists already, so no new clone is
    // added; from the next turn on the flag is false.
    for (bool resuming = isResuming(); m_index < m_count; resuming = false, ++m_index) {
        if (!page.mayRepeat() || !setVariables(ns))
            break;
        if (!resuming)
            addChild(m_body.root->clone());

        const ProcessResult result = children().back()->process(ns, page);
        // Returning here skips the increment, so m_index still names this turn when the loop is
        // resumed.
        if (result == ProcessResult::Suspended)
            return result;
        // A loop of many turns would otherwise hold all their nodes until the end of the page.
        if (children().back()->awaitsFragment())
            m_lastChildIsOutput = false;
        else
            replaceIterationByOutput(page);
        // Tested after the output was dealt with, so what a turn wrote before its break is still
        // shown. Returning also passes by the failure mark below.
        if (interruptsParent(result))
            return result;

        page.countIteration();
        // prepare could not foresee the turns of inner loops. With a limit of 10 and 4 turns
        // around an inner loop of 4, the total is 10 after two turns. The third inner loop is
        // refused, the third outer turn makes 11, and the outer loop fails.
        if (page.iterationCount() > iterationLimit())
            break;
    }
    if (m_index < m_count)
        markFailed();
    return ProcessResult::Done;
}

bool ForEachParseNode::setVariables(TsiNameSpace& ns) const
{
    // A range that starts at 5 with step 1 gives 7 at index 2.
    const Ref<DObject> item =
        m_items ? m_items->getSeqItem(static_cast<int>(m_index)) : DInt::newDInt(m_rangeStart + m_rangeStep * m_index);
    if (!item)
        return false;
    // The index counts from 0 and the number from 1. In the last of 3 turns the index is 2 and the
    // number 3; `_end` and `_odd` are 1, `_start` and `_even` are 0.
    const int64_t number = m_index + 1;
    ns.insert(m_names[Item].get(), nullptr, item.get());
    setVariable(ns, Index, m_index);
    setVariable(ns, Start, number == 1);
    setVariable(ns, End, number == m_count);
    setVariable(ns, Odd, number % 2 == 1);
    setVariable(ns, Even, number % 2 == 0);
    setVariable(ns, Number, number);
    return true;
}

void ForEachParseNode::setVariable(TsiNameSpace& ns, Variable variable, int64_t value) const
{
    ns.insert(m_names[variable].get(), nullptr, DInt::newDInt(value).get());
}

void ForEachParseNode::replaceIterationByOutput(TSIProcessor& page)
{
    // The turn must be taken off first, so that an earlier output node is the last child again and
    // can be extended. Its nodes live until this function ends.
    const std::unique_ptr<ParseNode> iteration = removeLastChild();
    const auto outputAtTheEnd = [this]() -> BufferStack& {
        return static_cast<TextParseNode&>(*children().back()).text();
    };
    // While the flag is set, the last child is a text node, which the cast above relies on.
    if (!m_lastChildIsOutput) {
        addChild(TextParseNode::processedAndEmpty());
        m_lastChildIsOutput = true;
    }
    // A value splits the text: a turn that writes "a", a list and "b" leaves three nodes, and a
    // following "c" joins the last to make "bc". The callback returns the new end, where the
    // writer goes on.
    OutputWriter out = page.writerInto(outputAtTheEnd(), [&](DObject& value) -> BufferStack& {
        addChild(std::make_unique<WrittenValueNode>(value));
        addChild(TextParseNode::processedAndEmpty());
        return outputAtTheEnd();
    });
    iteration->serialize(out);
}

void ForEachParseNode::serialize(OutputWriter& out)
{
    if (!hasFailed())
        serializeChildren(out);
}

void ForEachParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  ForEachParseNode content:", level);
    if (m_item)
        m_item->print(level + 1);
    else
        DEBUG_DETAIL(TSIPROCESSOR, "Item: default - 'item'\n");
    m_collection->print(level + 1);
    ParseNode::print(level);
    if (m_body.root)
        m_body.root->print(level + 1);
}

} // namespace OldTSI
