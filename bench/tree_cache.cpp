// What `CacheParseTrees on` saves: "first" is a page parsed every time, "second" the same page from the cache.
// The module adds a digest of the document to the second, which this host does not make.

#include "comparison.h"

namespace {

void compareWithCached(const std::string& name, const bench::Workload& parsed)
{
    bench::Workload cached = parsed;
    cached.host.cachesTrees = true;
    bench::compare(name, parsed, cached);
}

} // namespace

int main(int argc, char** argv)
{
    for (const bench::Engine& engine : bench::kEngines)
        compareWithCached("tag_heavy_page/" + engine.name, engine.runs(bench::tags(250)));
    compareWithCached("stylesheet", bench::stylesheet(100));
    return bench::runComparisons(argc, argv);
}
