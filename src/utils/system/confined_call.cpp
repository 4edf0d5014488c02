#include "utils/system/confined_call.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr rlim_t kCpuSeconds = 1;
constexpr rlim_t kNewMemory = 256 << 20;
/// Ends a copy that hangs without using the CPU.
constexpr unsigned kWallClockSeconds = 20;

std::atomic<long> cpuMicroseconds = 0;

void limit(int resource, rlim_t most)
{
    const rlimit bounds{most, most};
    setrlimit(resource, &bounds);
}

void limitNewMemory()
{
    FILE* sizes = std::fopen("/proc/self/statm", "r");
    if (rlim_t pages = 0; sizes && std::fscanf(sizes, "%lu", &pages) == 1)
        limit(RLIMIT_AS, pages * getpagesize() + kNewMemory);
}

/// None of the server's signal handlers may run in the copy, and a crash must leave no core file.
void dieQuietly()
{
    sigset_t blocked;
    sigfillset(&blocked);
    sigdelset(&blocked, SIGALRM);
    std::signal(SIGALRM, SIG_DFL);
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    prctl(PR_SET_DUMPABLE, 0);
}

[[noreturn]] void runInCopy(const std::function<uint8_t()>& work) noexcept
{
    dieQuietly();
    limit(RLIMIT_CPU, kCpuSeconds);
    limitNewMemory();
    alarm(kWallClockSeconds);
    // The server's connections must close when the server closes them.
    close_range(0, ~0U, 0);
    _exit(work());
}

long microsecondsOf(const timeval& time)
{
    return time.tv_sec * 1'000'000 + time.tv_usec;
}

} // namespace

std::optional<uint8_t> callConfined(const std::function<uint8_t()>& work)
{
    const pid_t copy = fork();
    if (copy < 0)
        return std::nullopt;
    if (copy == 0)
        runInCopy(work);

    int status = 0;
    rusage usage{};
    while (wait4(copy, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    cpuMicroseconds += microsecondsOf(usage.ru_utime) + microsecondsOf(usage.ru_stime);
    return WIFEXITED(status) ? std::optional<uint8_t>(WEXITSTATUS(status)) : std::nullopt;
}

long confinedCpuMilliseconds()
{
    return cpuMicroseconds / 1000;
}
