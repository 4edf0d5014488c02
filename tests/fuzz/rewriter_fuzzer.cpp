// The URL rewriter. Sections: the page, its rules (a line each), the query, the elements to leave alone, the charset.

#include "fuzz/fuzz_support.h"
#include "utils/text/split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::Sections input(data, size);
    test::Answer page{.body = input.next(), .kind = OMBRIZER_PROCESSOR};
    const std::string rules = input.next();
    const test::Request request{"/dir/page.html?" + input.next()};

    test::TestHost host;
    host.metadata = {{"vcx-ombrizer-ignore-section", input.next()}};
    // Without rules, any markup comes back byte for byte.
    FRAG_ASSERT(fuzz::serve(host, page, {}).body == page.body);

    for (const std::string_view rule : Pieces(rules, '\n'))
        host.metadata.emplace_back("vcx-ombrizer-tag-filter", rule);
    page.headers = {"Content-Type: text/html; charset=" + input.next()};
    for (const char* debugging : {"off", "on"}) {
        host.metadata.emplace_back("vcx-debug-all-requests", debugging);
        fuzz::serve(host, page, request);
    }
    return 0;
}
