#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace VCX::Utils {

// Calls on the host. Only an edge server can name the frames of a stack; inside Apache they do nothing.

inline void stacktrace_init(std::string_view /*program*/) {}
inline void stktrace_dump_init() {}
inline void stacktrace_dump_print(std::span<void* const> /*frames*/, std::string_view /*prefix*/, std::ostream&) {}

} // namespace VCX::Utils

/// Writes the heading of a stack-trace table, each line after `prefix`, and leaves the rows to the host.
void print_trace(std::span<void* const> frames, std::string_view prefix, std::ostream& stream);
