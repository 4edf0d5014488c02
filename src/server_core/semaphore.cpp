/*
 * Wraps a POSIX semaphore for the threads of one process; it starts at 0, so wait blocks until a
 * post.
 */
#include "server_core/semaphore.h"

#include "common/util/invariant.h"

#include <cerrno>

Semaphore::Semaphore()
{
    const int result = sem_init(&m_semaphore, 0, 0);
    FRAG_ASSERT(result == 0);
}

Semaphore::~Semaphore()
{
    sem_destroy(&m_semaphore);
}

void Semaphore::post()
{
    sem_post(&m_semaphore);
}

void Semaphore::wait()
{
    // A signal only restarts the wait.
    while (sem_wait(&m_semaphore) != 0)
        FRAG_ASSERT(errno == EINTR);
}

bool Semaphore::tryWait()
{
    return sem_trywait(&m_semaphore) == 0;
}
