/*
 * Turns a null-pointer fault inside a given call into a Failure. runBehindFaultBarrier leaves a
 * jump target for its own thread, and the process-wide signal handler jumps there if the fault
 * fits. installFaultBarrier must have run before, or the handler is not there to jump.
 */
#include "req_manager/xsltprocessor/engine/fault_barrier.h"

#include "req_manager/xsltprocessor/engine/failure.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>

namespace xslt {
namespace {

constexpr uintptr_t kNullPageSize = 4096;

struct sigaction formerAction;

/// Where a thread goes on after a fault; null outside the barrier.
thread_local sigjmp_buf* wayOut = nullptr;

void onFault(int signal, siginfo_t* fault, void*)
{
    // Reading a member at offset 24 of a null object faults at address 24, which is below 4096,
    // and jumps. A fault at 5000 does not.
    if (wayOut && fault->si_code == SEGV_MAPERR && reinterpret_cast<uintptr_t>(fault->si_addr) < kNullPageSize)
        siglongjmp(*wayOut, 1);
    // With the former handler back in place, a signal that some process sent must be raised again,
    // since no instruction will repeat it.
    sigaction(signal, &formerAction, nullptr);
    // A real fault happens again by itself.
    if (fault->si_code <= SI_USER)
        raise(signal);
}

// Barriers do not nest: the end of an inner one leaves the thread with no target.
struct Barrier {
    Barrier() { wayOut = &target; }
    ~Barrier() { wayOut = nullptr; }

    sigjmp_buf target;
};

} // namespace

void installFaultBarrier()
{
    struct sigaction action { };
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGSEGV, &action, &formerAction);
}

void runBehindFaultBarrier(const std::function<void()>& work)
{
    Barrier barrier;
    // SIGSEGV is blocked while the handler runs. Saving the mask lets the jump unblock it, so that
    // a later fault on this thread can be handled too.
    if (sigsetjmp(barrier.target, /* savemask */ 1) != 0)
        throw Failure{"The XSLT library cannot process this stylesheet"};
    work();
}

} // namespace xslt
