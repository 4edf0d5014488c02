#pragma once

#include "utils/allocators/pooled_object.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

class TSIProcessor;
class TsiNameSpace;

namespace OldTSI {

class OutputWriter;

enum class NodeType {
    None,
    Text,
    Num,
    Keeps,
    Include,
    Conditional,
    Var,
    InsertVar,
    SetVar,
    BoolExp,
    Func,
    When,
    Debug,
    ForEach,
    Eval,
    FuncDef,
    Return,
    Break,
};

/// The numbers appear in the debug log.
enum class NodeStatus {
    InputSet = 2, ///< Not processed yet.
    IncludeFired, ///< The outcome depends on children of the request.
    Complete,
    Suspended = 6, ///< Waits for the source of an `eval`; the next `process` goes on from there.
};

/// How `process` ends. The last three stop every enclosing node in turn, up to the one that they are meant for.
enum class ProcessResult {
    Done,
    False, ///< A false expression, a `when` that was not taken, a `try` whose branches have all failed.
    Suspended,
    Return,
    Break,
};

constexpr bool interruptsParent(ProcessResult result)
{
    return result != ProcessResult::Done && result != ProcessResult::False;
}

/// A node of a page's tree. A node is processed once and keeps what came of it; when all includes have reported, the
/// tree is serialized into the page. Whatever runs more than once (a cached tree, the body of a loop or a function)
/// is kept unprocessed and cloned for each run.
///
/// A tree that is being processed belongs to its request's worker. An unprocessed one holds no values, and any number
/// of threads may clone it.
class ParseNode {
public:
    static constexpr int kNoLine = -1;

    virtual ~ParseNode() = default;
    ParseNode& operator=(const ParseNode&) = delete;

    /// Runs the node in the scope `ns`, or resumes it when it is suspended. Does nothing in any other state.
    ProcessResult process(TsiNameSpace& ns, TSIProcessor& page);

    /// Hands the node's output to `out`. A node that has not been processed has none.
    virtual void serialize(OutputWriter& /*out*/) {}
    /// What a debugged page still shows of a branch that has failed: its fragments, with their own debugging blocks.
    virtual void debugSerialize(OutputWriter& /*out*/) {}
    /// Whether something in a processed node waits for a fragment, or may yet be handed its failure. Any other node
    /// may be serialized early, provided that the lists and dictionaries that it writes are kept for later.
    virtual bool awaitsFragment() const;

    /// A deep copy of an unprocessed node, without a parent.
    virtual std::unique_ptr<ParseNode> clone() const = 0;

    /// Writes the subtree to the debug log.
    virtual void print(int level) const;

    NodeType getNodeType() const { return m_type; }
    NodeStatus getNodeState() const { return m_iProcessState; }
    int line() const { return m_line; }

    /// Whether the node, or an include below it, has failed.
    bool hasFailed() const { return m_failed; }
    void markFailed() { m_failed = true; }

    /// Marks a branch whose failure has somewhere to go: an attempt, or an include with alternatives.
    void setInternalErrorHandling() { m_errorsHandled = true; }
    /// Whether the node lies in such a branch of its own document.
    bool areErrorsInternallyHandled() const;

    ParseNode* parent() const { return m_parent; }
    /// The nearest ancestor of that type, or null.
    ParseNode* findAncestor(NodeType type) const;
    const std::vector<std::unique_ptr<ParseNode>>& children() const { return m_children; }
    /// Appends `child`, unless it is null.
    void addChild(std::unique_ptr<ParseNode> child);
    /// The child being processed, or at which processing stopped; null when past the last.
    ParseNode* getProcessedChild() const { return m_cursor < m_children.size() ? m_children[m_cursor].get() : nullptr; }

protected:
    ParseNode(NodeType type, int line)
        : m_type(type)
        , m_line(line)
    {
    }
    ParseNode(const ParseNode& other);

    /// The work of `process`, which sets the state from the result unless this has set `IncludeFired`.
    virtual ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) = 0;

    bool isResuming() const { return m_iProcessState == NodeStatus::Suspended; }
    bool wasProcessed() const { return m_iProcessState != NodeStatus::InputSet; }
    void setNodeState(NodeStatus state) { m_iProcessState = state; }

    std::size_t processedChildIndex() const { return m_cursor; }
    ParseNode* getNextProcChild();
    /// Takes the last child out; the cursor stays where it is.
    std::unique_ptr<ParseNode> removeLastChild();

    void serializeChildren(OutputWriter& out);
    void debugSerializeChildren(OutputWriter& out);

private:
    NodeType m_type;
    NodeStatus m_iProcessState = NodeStatus::InputSet;
    int m_line;
    bool m_failed = false;
    bool m_errorsHandled = false;
    ParseNode* m_parent = nullptr;
    std::vector<std::unique_ptr<ParseNode>> m_children;
    std::size_t m_cursor = 0;
};

/// Makes `Node` a class that can be instantiated: it has a pool of its own, and is cloned by its copy constructor.
template <class Node, class Base = ParseNode>
class ConcreteNode : public Base, public VCX::PooledObject<Node> {
public:
    using VCX::PooledObject<Node>::operator new;
    using VCX::PooledObject<Node>::operator delete;

    std::unique_ptr<ParseNode> clone() const override
    {
        return std::unique_ptr<ParseNode>(new Node(static_cast<const Node&>(*this)));
    }

protected:
    using Base::Base;
};

template <std::derived_from<ParseNode> Node>
std::unique_ptr<Node> cloneNode(const Node& node)
{
    return std::unique_ptr<Node>(static_cast<Node*>(node.clone().release()));
}

/// A subtree that a node holds beside its children, or null. It is cloned when the node is.
template <class Node>
class Subtree : public std::unique_ptr<Node> {
public:
    Subtree() = default;

    template <std::derived_from<Node> Derived>
    Subtree(std::unique_ptr<Derived> node)
        : std::unique_ptr<Node>(std::move(node))
    {
    }

    Subtree(const Subtree& other)
        : std::unique_ptr<Node>(other ? cloneNode(*other) : nullptr)
    {
    }

    Subtree(Subtree&&) noexcept = default;
    Subtree& operator=(Subtree&&) noexcept = default;
};

} // namespace OldTSI
