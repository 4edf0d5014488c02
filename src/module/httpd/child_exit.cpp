#include "module/httpd/child_exit.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

std::atomic<int> engineUsers = 0;

template <int Signal>
void interceptStopSignal()
{
    static struct sigaction apaches;
    sigaction(Signal, nullptr, &apaches);
    if (apaches.sa_handler == SIG_DFL || apaches.sa_handler == SIG_IGN)
        return;
    struct sigaction ours = apaches;
    ours.sa_handler = [](int signal) {
        if (engineUsers > 0)
            _exit(0);
        apaches.sa_handler(signal);
    };
    sigaction(Signal, &ours, nullptr);
}

/// Runs just before `exit`, whose handlers run newest first.
apr_status_t skipStaticDestructors(void*)
{
    on_exit([](int status, void*) { _exit(status); }, nullptr);
    return APR_SUCCESS;
}

} // namespace

void prepareChildExit(apr_pool_t* childPool)
{
    interceptStopSignal<SIGTERM>();
    interceptStopSignal<SIGHUP>();
    apr_pool_cleanup_register(childPool, nullptr, skipStaticDestructors, apr_pool_cleanup_null);
}

EngineAtWork::EngineAtWork()
{
    ++engineUsers;
}

EngineAtWork::~EngineAtWork()
{
    --engineUsers;
}
