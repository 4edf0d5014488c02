/*
 * Prepares both engines once per process, splits a fuzzer's input into sections and serves pages
 * under fixed limits. A fuzzer takes its sections in order, builds a host from them and passes it
 * to serve.
 */
#include "fuzz/fuzz_support.h"

#include "esi/second_engine.h"
#include "processors/processors.h"
#include "tsi/first_engine.h"

#include <cstdio>

/// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerFirstEngine();
    registerSecondEngine();
    registerProcessors();
    test::startEngine();
    return 0;
}

namespace fuzz {
namespace {

constexpr std::string_view kSeparator = "\n%%\n";

const test::Settings kLimits = {
    {"vcx-max-esi-time-limit", "200"},
    {"vcx-max-output-size", "100000"},
    {"vcx-esi-include-limit", "20"},
    {"vcx-max-regex-loops", "5000"},
};

} // namespace

Sections::Sections(const uint8_t* data, std::size_t size)
    : m_rest(reinterpret_cast<const char*>(data), size)
{
}

std::string Sections::next()
{
    // For "a\n%%\nb" the first call returns "a" and leaves "b". The second finds no separator, so
    // substr takes all that is left, and min keeps remove_prefix within the view.
    const std::string_view section = m_rest.substr(0, m_rest.find(kSeparator));
    m_rest.remove_prefix(std::min(m_rest.size(), section.size() + kSeparator.size()));
    return std::string(section);
}

test::Response serve(test::TestHost host, const test::Answer& page, const test::Request& request)
{
    // Added behind the caller's entries, in this call's own copy of the host.
    host.metadata.insert(host.metadata.end(), kLimits.begin(), kLimits.end());
    test::Response response = host.serve(page, request);
    // The second run uses the cached trees; it is left out after a fault, which it would
    // overwrite.
    if (host.cachesTrees && response.fault.empty())
        response = host.serve(page, request);
    std::fputs(response.fault.c_str(), stderr);
    FRAG_ASSERT(response.fault.empty());
    return response;
}

} // namespace fuzz
