#pragma once

#include <atomic>
#include <thread>

/// A lock that costs a fraction of a mutex, for a few instructions that threads seldom run at the same time.
class SpinLock {
public:
    void lock()
    {
        while (m_held.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
    }

    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held = false;
};
