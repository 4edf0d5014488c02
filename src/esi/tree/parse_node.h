#pragma once

#include "esi/tree/node_type.h"

#include <cstdint>
#include <vector>

namespace VCX::ESI {

/// A node of a page's tree. Every node belongs to the tree's `RootParseNode`, and its links only borrow. Once built,
/// a tree is never written, so requests on different workers may run the same one.
class ParseNode {
public:
    /// Something that a node holds: one node, or the chain that starts at it.
    struct Part {
        enum class Counted { Whole, FirstOnly };

        const char* label;
        const ParseNode* first; ///< May be null.
        Counted counted = Counted::Whole;
    };
    using Parts = std::vector<Part>;

    ParseNode(const ParseNode&) = delete;
    ParseNode& operator=(const ParseNode&) = delete;
    virtual ~ParseNode() = default;

    Node::Type getType() const { return m_type; }

    /// This node as the class that its type names.
    template <class Derived>
    const Derived& as() const
    {
        return static_cast<const Derived&>(*this);
    }

    /// The next sibling: statements, items, parameters and branches are all chains.
    const ParseNode* getNext() const { return m_next; }
    void setNext(const ParseNode* next) { m_next = next; }

    /// The body of a statement, or the items of a list or dictionary.
    const ParseNode* getChildListHead() const { return m_children; }

    /// The page's line on which the node's markup ends, in 16 bits; 0 for a string or a number.
    int getLineNo() const { return m_line; }
    void setLineNo(int line) { m_line = static_cast<uint16_t>(line); }

    /// The bytes that the node and its parts count for in the parse-tree cache.
    int32_t getCachedSize() const;

    /// Appends what the node holds, its children last.
    void listParts(Parts& parts) const;

protected:
    explicit ParseNode(Node::Type type, const ParseNode* children = nullptr)
        : m_children(children)
        , m_type(type)
    {
    }

    void setChildren(const ParseNode* children) { m_children = children; }

private:
    virtual void listOwnParts(Parts&) const {}
    virtual std::size_t countedTextLength() const { return 0; }

    const ParseNode* m_next = nullptr;
    const ParseNode* m_children;
    Node::Type m_type;
    uint16_t m_line = 0;
};

/// The nodes of a chain, for a range `for`: `for (const auto& when : Siblings<WhenStatement>{first})`.
template <class Derived = ParseNode>
struct Siblings {
    Siblings begin() const { return *this; }
    Siblings end() const { return {nullptr}; }
    const Derived& operator*() const { return node->as<Derived>(); }
    void operator++() { node = node->getNext(); }
    bool operator==(const Siblings&) const = default;

    const ParseNode* node;
};

class Statement : public ParseNode {
protected:
    using ParseNode::ParseNode;
};

} // namespace VCX::ESI
