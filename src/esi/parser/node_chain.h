#pragma once

#include "esi/tree/parse_node.h"

namespace VCX::ESI {

/// Links nodes into a chain, in constant time each.
class NodeChain {
public:
    void append(ParseNode* node)
    {
        if (m_last)
            m_last->setNext(node);
        else
            m_first = node;
        m_last = node;
    }

    /// Null while the chain is empty.
    const ParseNode* first() const { return m_first; }

private:
    const ParseNode* m_first = nullptr;
    ParseNode* m_last = nullptr;
};

} // namespace VCX::ESI
