#pragma once

// How a page that the host hands in becomes a running processor: its request is parsed, then the origin's response,
// then the processor is made. A page that gets no further ends with a work item that has no buffer.

#include "scheduler/thread_state.h"

/// The first step of every page.
int parseRequest(ThreadState* state, void* info, void*, void*, int error);

/// What start-up gives the runtime (RuntimeOptions::hooks).
RequestHooks requestLayerHooks();
