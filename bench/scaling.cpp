// What a page ten times as large costs: "second/first" should stay at about 12 or below.

#include "comparison.h"

namespace {

struct Growth {
    const char* what;
    bench::Workload (*make)(int);
    int smallSize;
};

constexpr Growth kGrowths[] = {
    {"text", bench::plainText, 1000},     {"text_in_vars", bench::textInVars, 1000},
    {"tags", bench::tags, 250},           {"loop_turns", bench::loopTurns, 1000},
    {"query_keys", bench::queryKeys, 70}, {"includes", bench::includes, 50},
    {"links", bench::links, 1000},
};

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [what, make, size] : kGrowths) {
        for (const bench::Engine& engine : bench::kEngines)
            bench::compare(what + ('/' + engine.name), engine.runs(make(size)), engine.runs(make(10 * size)));
    }
    return bench::runComparisons(argc, argv);
}
