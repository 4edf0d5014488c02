/*
 * Runs an expression node and then reads off what it left behind, as a value or as a text.
 */
#include "tsi/nodes/bool_exp_parse_node.h"

#include "pyemul/pystring.h"
#include "tsi/nodes/output_writer.h"
#include "utils/buffers/buffer_stack.h"

namespace OldTSI {

Ref<DString> BoolExpParseNode::serializedText()
{
    BufferStack text;
    uint64_t copiedBytes = 0;
    OutputWriter out(text, copiedBytes);
    serialize(out);
    return out.wasWritten() ? pystring(text) : nullptr;
}

Ref<DObject> BoolExpParseNode::evaluateToValue(TsiNameSpace& ns, TSIProcessor& page)
{
    // The result is not looked at: a node that is false still has a value to read.
    evaluate(ns, page);
    return getPyObject();
}

Ref<DString> BoolExpParseNode::evaluateToText(TsiNameSpace& ns, TSIProcessor& page)
{
    return evaluate(ns, page) == ProcessResult::Done ? serializedText() : nullptr;
}

} // namespace OldTSI
