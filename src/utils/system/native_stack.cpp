/*
 * Answers how much of its stack the calling thread has used: the bounds come from pthread once per
 * thread and are kept, and each question compares the current frame's address with them, as the
 * stack grows downwards.
 */
#include "utils/system/native_stack.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kReserve = std::size_t{1024} * 1024;

/// The size is 0 when the bounds are unknown.
struct StackBounds {
    std::uintptr_t bottom = 0;
    std::size_t size = 0;
};

StackBounds findBounds()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return {};
    void* bottom = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &bottom, &size);
    pthread_attr_destroy(&attributes);
    return {reinterpret_cast<std::uintptr_t>(bottom), size};
}

const StackBounds& bounds()
{
    static thread_local const StackBounds known = findBounds();
    return known;
}

std::uintptr_t stackPointer()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

} // namespace

bool stackIsLow()
{
    const StackBounds& stack = bounds();
    // An 8 MiB stack is low in its last 1 MiB, a 1 MiB stack in its last 512 KiB. Unknown bounds
    // give a mark of 0, hence false.
    return stackPointer() < stack.bottom + std::min(kReserve, stack.size / 2);
}

std::size_t stackInUse()
{
    const StackBounds& stack = bounds();
    return stack.size == 0 ? 0 : stack.bottom + stack.size - stackPointer();
}

bool stackIsHalfUsed()
{
    return stackInUse() > bounds().size / 2;
}
