#pragma once

#include "markup/page_processor.h"
#include "pyemul/size_ceiling.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/tree_builder.h"

#include <cstdint>
#include <memory>
#include <vector>

class DString;
namespace OldTSI {
class ConditionalParseNode;
}

/// The first-generation ESI engine. It processes a page's tree in one pass, which starts every include without waiting
/// for any; only an `eval` with a `src` suspends the pass. A failed include is handed up the tree to the nearest
/// branch that can be replaced, or fails the page. When all have reported, the tree is serialized.
///
/// The public members are what the nodes need of their page.
class TSIProcessor : public markup::PageProcessor {
public:
    ~TSIProcessor() override;

    /// The evaluation goes on.
    void failPage(int status = HttpStatus::InternalServerError);
    /// Fails the page with 500 and ends its evaluation: from now on the three tests below are false.
    void abandon();

    /// Asked between any two pieces of work. Abandons the page when a value has met the size ceiling, when the page
    /// holds too much memory, and when a long step has used up the time limit.
    bool mayContinue();
    /// Asked before each iteration and each call of a page's function. Tests the time limit however short the step is.
    bool mayRepeat();
    /// Asked before a further tree runs inside the running one. Also needs stack enough for the deepest there can be.
    bool mayNest();

    /// Lists a node that has failed with `status`, to be handed up the tree after the running pass.
    void addCompletedNode(OldTSI::ParseNode& node, int status);

    /// Children and listed failures point into the tree. A subtree may be deleted early only when it has run without
    /// changing this count.
    uint64_t includeCount() const { return m_includeCount; }
    void countInclude() { ++m_includeCount; }
    void keepUntilEnd(std::unique_ptr<OldTSI::ParseNode> subtree) { m_finishedCalls.push_back(std::move(subtree)); }

    /// The calls of the page's functions that are in progress.
    int32_t& userFunctionDepth() { return m_userFunctionDepth; }

    /// The tree of an eval's text; null when it has none or does not parse. Its messages are not the page's.
    std::unique_ptr<OldTSI::ParseNode> parseNested(const BufferStack& source);

    /// A writer for output of the page.
    OldTSI::OutputWriter writerInto(BufferStack& target, OldTSI::ValueKeeper keeper = {})
    {
        return {target, m_copiedBytes, debug().isDebugging(), std::move(keeper)};
    }
    /// The text form of `value`, counted as output of the page; null when it has none.
    Ref<DString> keepTextOf(DObject& value);

    void processRequest() override { readFromCorvoAsync("TSIProcessor"); }
    void handleChildNotification(RequestManager& child) override;

private:
    struct Failure {
        OldTSI::ParseNode* node;
        int status;
    };

    bool useCachedTree() override;
    bool parseTSI(const BufferStack& source) override;
    void cacheParseTree() override;
    void fireIncludes(bool again) override;
    void scanCompletedChildList() override;
    std::unique_ptr<BufferStack> takePageOutput() override;

    void beginStep();
    void endStep();
    void queueNextStep();
    void resumeLateBranches();
    void processErrorCompletedChild(Failure failure);

    OldTSI::Tree m_tree;
    std::vector<std::unique_ptr<OldTSI::ParseNode>> m_finishedCalls;
    std::vector<Failure> m_completedNodes;
    /// Structures whose next branch, started by a failure, is suspended. The pass may have left them behind.
    std::vector<OldTSI::ConditionalParseNode*> m_lateBranches;
    bool m_refire = false; ///< The source of an eval has arrived.

    uint64_t m_includeCount = 0;
    int32_t m_userFunctionDepth = 0;

    bool m_abandoned = false;
    int m_failureCount = 0;
    uint64_t m_copiedBytes = 0;
    SizeCeiling::Watch m_ceiling;
};
