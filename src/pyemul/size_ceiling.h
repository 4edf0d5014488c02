#pragma once

#include <cstdint>

/// The one bound on the size of a value that a page computes.
///
/// An operation whose result would pass it allocates nothing and fails like any other (null, -1 or false). A failure
/// of this kind must end the page with status 500, so whoever evaluates a page keeps a `Watch` while it does.
class SizeCeiling {
public:
    static constexpr uint64_t kMaxTextBytes = 64 << 20;
    static constexpr uint64_t kMaxItems = 4 << 20;

    /// Whether a text of that size may be made. A refusal is seen by this thread's watches.
    static bool admitsText(uint64_t bytes) { return bytes <= kMaxTextBytes || refuse(); }

    /// The same for a list or dictionary.
    static bool admitsItems(uint64_t items) { return items <= kMaxItems || refuse(); }

    /// Tells whether this thread has met the ceiling since the watch was made. Watches are free and may nest.
    /// Requests take turns on a worker, so make one for each job and keep none from one job to the next.
    class Watch {
    public:
        bool reached() const { return refusals() != m_refusalsBefore; }

    private:
        uint64_t m_refusalsBefore = refusals();
    };

private:
    static bool refuse();
    static uint64_t refusals();
};
