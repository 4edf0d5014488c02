/*
 * Builds the two heading lines of a stack-trace table from the column list and then hands the
 * frames to the host's printer.
 */
#include "utils/system/stack_trace.h"

#include "utils/text/format.h"

#include <ostream>

namespace {

constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"return", 10}, {"function", 10}, {"symbol", 69}, {"source", 25}};

} // namespace

void print_trace(std::span<void* const> frames, std::string_view prefix, std::ostream& stream)
{
    VCX::Utils::stktrace_dump_init();

    std::string heading;
    std::string underline;
    for (const auto& column : kColumns) {
        heading += formatText("%-*s ", column.width, column.title);
        underline += std::string(column.width, '-') + ' ';
    }
    // Each column ends in a space, so the last one can become the line break without costing any
    // text.
    heading.back() = underline.back() = '\n';
    stream << prefix << heading << prefix << underline;

    VCX::Utils::stacktrace_dump_print(frames, prefix, stream);
}
