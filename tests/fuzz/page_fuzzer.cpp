// A page through each ESI engine. Sections: the page, its options, the query, the cookies, two fragments.

#include "fuzz/fuzz_support.h"

namespace {

// A letter that, when it occurs in the options section, adds one metadata entry. The value is "on"
// unless the row names another, as 'i' does.
struct Option {
    char letter;
    const char* metadata;
    const char* value = "on";
};

// The function below also reads u, j, c, r and s, so a new row needs another letter. The letter v
// does two things: it adds its entry here and changes the page's kind there.
constexpr Option kOptions[] = {
    {'d', "vcx-debug-all-requests"},
    {'t', "vcx-enable-debugging-tag"},
    {'b', "vcx-disable-esi-backslash"},
    {'f', "vcx-disable-function-errors"},
    {'e', "vcx-legacy-exception-handling"},
    {'l', "vcx-esi-legacy-logical-operators"},
    {'x', "vcx-legacy-regex-engine"},
    {'p', "vcx-esi-legacy-url-coding"},
    {'i', "vcx-inherit-processor-type", "off"},
    {'v', "vcx-allow-vqs"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::Sections input(data, size);
    // The order of the calls to next is the input format: moving one gives every saved input
    // another meaning. Options may stand in any order; "dcs" means debugging, cached trees and
    // segments of 7.
    test::Answer page{input.next()};
    const std::string options = input.next();
    const auto chosen = [&options](char letter) { return options.find(letter) != options.npos; };

    test::Request request{"/dir/page.html?" + input.next()};
    request.headers = {"Cookie: " + input.next(), "Accept-Language: en-NZ, mi;q=0.5"};
    request.geo = "country_code=NZ,city=WELLINGTON";

    if (chosen('u'))
        page.headers = {"Content-Type: text/html; charset=utf-8"};
    else if (chosen('j'))
        page.headers = {"Content-Type: text/html; charset=Shift_JIS"};
    if (chosen('v'))
        page.kind = VQS_PROCESSOR;

    test::TestHost host;
    // Takes over the page's headers, so the charset must have been chosen by now.
    host.origin["/f"] = {input.next(), 200, page.headers};
    host.origin["/g"] = {input.next(), 200, {"Set-Cookie: id=7", "Edge-Control: max-age=60"}};
    host.origin["/moved"] = {"", 302, {"Location: /f"}};
    host.cachesTrees = chosen('c');
    host.answersInReverse = chosen('r');
    host.segmentSize = chosen('s') ? 7 : 0;
    for (const Option& option : kOptions) {
        if (chosen(option.letter))
            host.metadata.emplace_back(option.metadata, option.value);
    }

    for (const auto& engine : fuzz::kEngines) {
        // The second round adds its entry behind that of the first, so the list then holds "on"
        // followed by "off" under one name.
        host.metadata.push_back(engine);
        fuzz::serve(host, page, request);
    }
    return 0;
}
