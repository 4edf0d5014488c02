/*
 * Counts refusals per thread, so a `Watch` notices only those of its own thread.
 */
#include "pyemul/size_ceiling.h"

namespace {

thread_local uint64_t refusalsOfThisThread = 0;

} // namespace

bool SizeCeiling::refuse()
{
    ++refusalsOfThisThread;
    return false;
}

uint64_t SizeCeiling::refusals()
{
    return refusalsOfThisThread;
}
