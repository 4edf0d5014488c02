/*
 * Checks in a child process that a fault in code outside the XSLT library, run behind the barrier,
 * still reaches the SIGSEGV handler set earlier.
 */
#include "xslt/engine/fault_barrier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int kFormerHandlerRan = 42;

[[gnu::no_sanitize("undefined")]] void followNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 0;
}

void faultBehindTheBarrier()
{
    // Must precede the barrier, so that there is a former handler to pass the fault to.
    std::signal(SIGSEGV, [](int) { _exit(kFormerHandlerRan); });
    xslt::installFaultBarrier();
    xslt::runBehindFaultBarrier(followNull);
}

TEST(FaultBarrier, LeavesFaultsOutsideTheLibraryToTheFormerHandler)
{
    EXPECT_EXIT(faultBehindTheBarrier(), testing::ExitedWithCode(kFormerHandlerRan), "");
}

} // namespace
