#pragma once

#include <mutex>
#include <utility>

/// Holds a mutex until the end of the scope. The mutex may be null: the guarded code then runs without a lock.
class MutexContainer {
public:
    explicit MutexContainer(std::mutex* mutex)
        : m_held(mutex)
    {
        if (m_held)
            m_held->lock();
    }
    explicit MutexContainer(std::mutex& mutex)
        : MutexContainer(&mutex)
    {
    }
    ~MutexContainer() { unlock(); }

    MutexContainer(const MutexContainer&) = delete;
    MutexContainer& operator=(const MutexContainer&) = delete;

    /// Lets go early. A second call does nothing.
    void unlock()
    {
        if (std::mutex* mutex = std::exchange(m_held, nullptr))
            mutex->unlock();
    }

private:
    std::mutex* m_held;
};
