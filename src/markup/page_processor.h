#pragma once

#include "req_manager/request_manager.h"

#include <memory>
#include <string_view>

namespace markup {

/// The road that a page takes through either ESI engine: arrival, parsing or the cached tree, evaluation, the wait
/// for its includes, serialization with the debugging block, and the report to the parent. An engine supplies the
/// tree and its evaluation.
///
/// Every step is a job on the request's worker, and so are the notifications of its children: nothing here is locked.
class PageProcessor : public RequestManager {
public:
    /// Marks the page as failed. Its status is the caller's to set.
    void setPageFailed() { m_iError = true; }
    bool pageFailed() const { return m_iError; }

    /// Makes `text` the page's whole output, which is then sent whatever the status.
    void setErrorOutput(std::string_view text);

protected:
    /// The numbers appear in the debug log.
    enum class Step {
        UseCachedTree = 1,
        Parse = 2,
        Evaluate = 3,
        EvaluateAgain = 5, ///< After the source of an `eval` has arrived.
        ScanFailedIncludes = 6,
        Serialize = 7,
        NotifyParent = 8,
    };

    /// The page has arrived: queues its first step. `engineName` is for the debug log.
    void readFromCorvoAsync(const char* engineName);

    /// At most one step may be queued: a child's notification queues one only when the page is asleep.
    void queueStep(Step step);
    /// Ends a step without queueing another; a child's notification must wake the page.
    void fallAsleep() { m_awake = false; }
    bool isAsleep() const { return !m_awake; }

    /// Whether the include that `child` fetched has succeeded. A redirect or a challenge hands its headers to the
    /// root and its status to this page, and its Location to this page only with that status; a failure adds [2006].
    bool judgeChild(RequestManager& child, int line, std::string_view url);

    /// Whether a tree that the page has parsed is to be offered to the host's cache.
    bool offersTree() const;

    /// Takes the tree from the host's cache (`findCachedObject`). False when it holds none of this engine's: the page
    /// is then parsed.
    virtual bool useCachedTree() = 0;
    /// Builds the tree of `source`; false after a syntax error.
    virtual bool parseTSI(const BufferStack& source) = 0;
    /// Offers the tree just built to the host's cache (`offerToCache`). Called only when `offersTree()`.
    virtual void cacheParseTree() = 0;

    /// The steps `Evaluate` and `EvaluateAgain`. Ends with `queueStep` or `fallAsleep`.
    virtual void fireIncludes(bool again) = 0;
    /// The step `ScanFailedIncludes`. Ends with `queueStep` or `fallAsleep`.
    virtual void scanCompletedChildList() = 0;

    /// What the evaluation has written; null counts as empty. Called at most once, and only after `fireIncludes`.
    virtual std::unique_ptr<BufferStack> takePageOutput() = 0;
    /// Adds the variables that the request's namespace does not hold to the listing of the debugging block.
    virtual void listPageVariables(std::string& /*listing*/) {}
    /// The step `Serialize`. An engine may add to it.
    virtual void serialize();

private:
    void mainProcessingSwitch();
    void handOverLocation(RequestManager& child, bool takesStatus);
    void parsePage();
    void endWithoutOutput();
    void addSourceAndVariables();
    void postSerializeOutputCheck();
    void settleRootOutput();

    Step m_step = Step::Parse;
    bool m_awake = true;
    bool m_iError = false;
    bool m_evaluated = false;
    std::unique_ptr<BufferStack> m_errorOutput;
};

} // namespace markup
