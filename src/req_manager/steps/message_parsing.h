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

/// Each takes its message out of the job's record and leaves the job with its headers and its parser, also on failure.
bool parseClientRequest(ThreadState& state);
bool parseOriginResponse(ThreadState& state);

struct MessageBodies {
    std::unique_ptr<BufferStack> body; ///< The response's; null only when no response has been parsed.
    std::optional<std::string> entity; ///< The request's, unless it is empty.
};

/// Frees the job's parsers.
MessageBodies postParseCleanUp(ThreadState& state);
