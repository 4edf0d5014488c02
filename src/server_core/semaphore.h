#pragma once

#include <semaphore.h>

/// A counting semaphore whose waits outlast signals.
class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void post();
    void wait();
    /// Takes a count if there is one.
    bool tryWait();

private:
    sem_t m_semaphore;
};
