#include "tsi/nodes/keeps_parse_node.h"

#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

ProcessResult KeepsParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    for (ParseNode* child = getProcessedChild(); child && page.mayContinue(); child = getNextProcChild()) {
        if (const ProcessResult result = child->process(ns, page); result != ProcessResult::Done)
            return result;
    }
    return ProcessResult::Done;
}

Ref<DObject> KeepsParseNode::getPyObject()
{
    Ref<DString> text = serializedText();
    return text ? text : DString::newDString("");
}

void KeepsParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  KeepsParseNode\n", level);
    ParseNode::print(level);
}

} // namespace OldTSI
