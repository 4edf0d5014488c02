#include "tsi/nodes/parse_node.h"

#include "utils/debug_log.h"

#include <algorithm>

namespace OldTSI {

ParseNode::ParseNode(const ParseNode& other)
    : m_type(other.m_type)
    , m_line(other.m_line)
    , m_errorsHandled(other.m_errorsHandled)
{
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        addChild(child->clone());
}

ProcessResult ParseNode::process(TsiNameSpace& ns, TSIProcessor& page)
{
    if (wasProcessed() && !isResuming())
        return ProcessResult::Done;
    const ProcessResult result = run(ns, page);
    if (result == ProcessResult::Suspended)
        m_iProcessState = NodeStatus::Suspended;
    else if (m_iProcessState != NodeStatus::IncludeFired)
        m_iProcessState = NodeStatus::Complete;
    return result;
}

bool ParseNode::awaitsFragment() const
{
    return std::ranges::any_of(m_children, [](const auto& child) { return child->awaitsFragment(); });
}

void ParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "Node status %d\n", static_cast<int>(m_iProcessState));
    for (const auto& child : m_children)
        child->print(level + 1);
}

bool ParseNode::areErrorsInternallyHandled() const
{
    for (const ParseNode* node = this; node && node->m_type != NodeType::Eval; node = node->m_parent) {
        if (node->m_errorsHandled)
            return true;
    }
    return false;
}

ParseNode* ParseNode::findAncestor(NodeType type) const
{
    ParseNode* node = m_parent;
    while (node && node->m_type != type)
        node = node->m_parent;
    return node;
}

void ParseNode::addChild(std::unique_ptr<ParseNode> child)
{
    if (!child)
        return;
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

ParseNode* ParseNode::getNextProcChild()
{
    if (m_cursor < m_children.size())
        ++m_cursor;
    return getProcessedChild();
}

std::unique_ptr<ParseNode> ParseNode::removeLastChild()
{
    std::unique_ptr<ParseNode> child = std::move(m_children.back());
    m_children.pop_back();
    child->m_parent = nullptr;
    return child;
}

void ParseNode::serializeChildren(OutputWriter& out)
{
    for (const auto& child : m_children)
        child->serialize(out);
}

void ParseNode::debugSerializeChildren(OutputWriter& out)
{
    for (const auto& child : m_children)
        child->debugSerialize(out);
}

} // namespace OldTSI
