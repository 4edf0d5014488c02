#pragma once

// The two messages of a job, on their way from the host's record to headers and bodies.

#include "scheduler/thread_state.h"

#include <memory>
#include <optional>
#include <string>

inline bool holdsBytes(const BufferStack* message)
{
    return message && !message->empty();
}

// The integer argument of a parse's continuation.
constexpr int kParsed = 0;
constexpr int kNotParsed = -1;

/// Each takes its message out of the job's record, leaves the job with its headers and its parser, also on failure,
/// and queues `continuation`. Both return kJobContinues.
int parseClientRequest(ThreadState& state, Step continuation);
int parseOriginResponse(ThreadState& state, Step continuation);

/// A step for a host that has a message only later: it takes over `buffer`, a BufferStack of `count` bytes, and goes on
/// as above. The job must hold a parser that has not yet run. Without bytes the parse has failed.
int parserCallback(ThreadState* state, void*, void* buffer, void* count, int);

struct MessageBodies {
    std::unique_ptr<BufferStack> body; ///< The response's; null only when no response has been parsed.
    std::optional<std::string> entity; ///< The request's, unless it is empty.
};

/// Frees the job's parsers.
MessageBodies postParseCleanUp(ThreadState& state);
