#include "xslt/engine/fault_barrier.h"

#include <dlfcn.h>
#include <xalanc/Include/XalanMemoryManagement.hpp>

#include <csetjmp>
#include <csignal>
#include <cstdint>

namespace xslt {
namespace {

constexpr uintptr_t kNullPageSize = 4096;

struct sigaction formerAction;
dl_find_object library;

/// Where a thread goes on after a fault; null outside the barrier.
thread_local sigjmp_buf* wayOut = nullptr;

uintptr_t faultingInstruction(const ucontext_t& context)
{
#if defined(__aarch64__)
    return context.uc_mcontext.pc;
#else
    return static_cast<uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
#endif
}

bool isInLibrary(uintptr_t address)
{
    return address >= reinterpret_cast<uintptr_t>(library.dlfo_map_start)
        && address < reinterpret_cast<uintptr_t>(library.dlfo_map_end);
}

bool isNullAccess(const siginfo_t& fault)
{
    return fault.si_code == SEGV_MAPERR && reinterpret_cast<uintptr_t>(fault.si_addr) < kNullPageSize;
}

void onFault(int signal, siginfo_t* fault, void* context)
{
    // `wayOut` comes last: a thread's first look at it may allocate, which would hang after a fault inside malloc.
    if (isNullAccess(*fault) && isInLibrary(faultingInstruction(*static_cast<ucontext_t*>(context))) && wayOut)
        siglongjmp(*wayOut, 1);
    sigaction(signal, &formerAction, nullptr);
    // A real fault happens again by itself.
    if (fault->si_code <= SI_USER)
        raise(signal);
}

struct Barrier {
    Barrier() { wayOut = &target; }
    ~Barrier() { wayOut = nullptr; }

    sigjmp_buf target;
};

} // namespace

void installFaultBarrier()
{
    _dl_find_object(reinterpret_cast<void*>(&xalanc::XalanMemMgrs::getDummyMemMgr), &library);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGSEGV, &action, &formerAction);
}

bool runBehindFaultBarrier(const std::function<void()>& work)
{
    Barrier barrier;
    if (sigsetjmp(barrier.target, /* savemask */ 1) != 0)
        return false;
    work();
    return true;
}

} // namespace xslt
