#pragma once

#include "esi/tree/parse_node.h"
#include "utils/allocators/pooled_object.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace VCX::ESI {

/// The top of a page's tree and the owner of all its nodes: deleting it deletes the tree, in a loop.
class RootParseNode final : public ParseNode, public PooledObject<RootParseNode> {
public:
    enum class Encoding { SingleByte, Utf8 };

    /// `originEncoding` names the charset that the page was converted to UTF-8 from; none for a single-byte page.
    explicit RootParseNode(std::optional<std::string> originEncoding)
        : ParseNode(Node::Type::Root)
        , m_originEncoding(std::move(originEncoding))
    {
    }

    const std::optional<std::string>& getOriginEncoding() const { return m_originEncoding; }
    Encoding getInternalEncoding() const { return m_originEncoding ? Encoding::Utf8 : Encoding::SingleByte; }
    bool isSingleByteEncoding() const { return getInternalEncoding() == Encoding::SingleByte; }

    /// A new node of this tree, not linked to any other yet.
    template <class Derived, class... Arguments>
    Derived* make(Arguments&&... arguments)
    {
        m_nodes.push_back(std::make_unique<Derived>(std::forward<Arguments>(arguments)...));
        m_nodeBytes += sizeof(Derived);
        return static_cast<Derived*>(m_nodes.back().get());
    }

    using ParseNode::setChildren;

    /// The memory of the tree, less the page's blocks that its texts share.
    std::size_t heldBytes() const;

private:
    std::size_t countedTextLength() const override { return m_originEncoding ? m_originEncoding->size() : 0; }

    std::optional<std::string> m_originEncoding;
    std::vector<std::unique_ptr<ParseNode>> m_nodes;
    std::size_t m_nodeBytes = sizeof(RootParseNode);
};

} // namespace VCX::ESI
