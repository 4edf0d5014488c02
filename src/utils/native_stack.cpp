#include "utils/native_stack.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kReserve = std::size_t{1024} * 1024;

/// The address below which the calling thread's stack counts as low; 1 when its bounds are unknown.
std::uintptr_t findLowMark()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 1;
    void* bottom = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &bottom, &size);
    pthread_attr_destroy(&attributes);
    return reinterpret_cast<std::uintptr_t>(bottom) + std::min(kReserve, size / 2);
}

} // namespace

bool stackIsLow()
{
    static thread_local std::uintptr_t lowMark = 0;
    if (lowMark == 0)
        lowMark = findLowMark();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowMark;
}
