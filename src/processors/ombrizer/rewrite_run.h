#pragma once

#include <cstddef>
#include <cstdint>

class RequestManager;
class TsiDebug;

/// What the rules share while they rewrite one page: where their messages go, and the bounds on their work.
/// A client may send rules, so a run that goes out of bounds is abandoned: from then on no rule is tried.
class RewriteRun {
public:
    explicit RewriteRun(RequestManager& request);

    TsiDebug& messages() const;
    /// The steps that one search may take.
    uint32_t searchBudget() const { return m_searchBudget; }

    // Each of these is false, and abandons the run, when its bound is reached.

    /// A rewritten text, or what the page has grown by, stays below the output limit.
    bool admitsSize(std::size_t size);
    /// Counts the bytes that variables add to the rules.
    bool admitsVariable(std::size_t size);
    /// The page's limit on CPU time. The step budget bounds one search, but a page may take millions of them.
    bool hasTimeLeft();

    bool isAbandoned() const { return m_abandonedFor != nullptr; }
    /// For the log; null while the run goes on.
    const char* abandonedFor() const { return m_abandonedFor; }

private:
    bool require(bool withinBound, const char* reason);

    RequestManager& m_request;
    uint32_t m_searchBudget;
    int32_t m_maxOutputSize;
    std::size_t m_variableBytes = 0;
    const char* m_abandonedFor = nullptr;
};
