#pragma once

#include "tsi/nodes/parse_node.h"

#include <optional>

namespace OldTSI {

/// A structure whose children are branches, of which one counts.
///
/// A `choose` is decided on the spot. The other kinds are asynchronous: a branch stands until one of its includes
/// fails, which may be long after the page has moved on; the next branch then runs on the variables as they were.
class ConditionalParseNode final : public ConcreteNode<ConditionalParseNode> {
public:
    enum class Kind {
        Choose,
        Alternatives, ///< An include with `alt` or `onerror`.
        TryWithExcept,
        TryWithoutExcept,
    };

    ConditionalParseNode(int line, Kind kind)
        : ConcreteNode(NodeType::Conditional, line)
        , m_kind(kind)
    {
    }

    /// `node` when it is an asynchronous conditional, else null.
    static ConditionalParseNode* asAsynchronous(ParseNode& node);

    /// Gives up the current branch and runs the next. False when there is none and the failure goes on upwards.
    /// The node may be left suspended.
    bool takeFailure(TSIProcessor& page);
    /// From inside the current branch: it has failed with `status`, and is to be given up when it ends.
    void failRunningBranch(int status) { m_branchFailure = status; }

    void serialize(OutputWriter& out) override;
    void debugSerialize(OutputWriter& out) override;
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    ProcessResult processSync(TsiNameSpace& ns, TSIProcessor& page);
    ProcessResult processAsync(TSIProcessor& page);
    bool moveToNextBranch(TSIProcessor& page);

    Kind m_kind;
    std::shared_ptr<const TsiNameSpace> m_snapshot;
    std::shared_ptr<TsiNameSpace> m_branchScope; ///< The current branch's copy of the snapshot.
    std::optional<int> m_branchFailure;
};

} // namespace OldTSI
