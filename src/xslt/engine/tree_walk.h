#pragma once

#include <xalanc/XalanDOM/XalanNode.hpp>

namespace xslt {

/// Visits the nodes below `top` in document order, without recursion, and returns the first for which
/// `matches(node, depth)` holds, or null. The children of `top` have depth 1.
template <class Predicate>
const xalanc::XalanNode* findDescendant(const xalanc::XalanNode& top, Predicate matches)
{
    int depth = 1;
    for (const xalanc::XalanNode* node = top.getFirstChild(); node;) {
        if (matches(*node, depth))
            return node;
        if (const xalanc::XalanNode* child = node->getFirstChild()) {
            node = child;
            ++depth;
            continue;
        }
        for (; depth > 1 && !node->getNextSibling(); --depth)
            node = node->getParentNode();
        node = node->getNextSibling();
    }
    return nullptr;
}

} // namespace xslt
