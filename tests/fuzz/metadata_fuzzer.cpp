// The header by which a client sets metadata, and then a page under whatever it has set.

#include "fuzz/fuzz_support.h"
#include "module/host/request_metadata.h"

namespace {

// The condition holds, since 'abc' contains a b, so the include inside the choice is reached.
constexpr const char* kPage = R"(<esi:function name="f">$(ARGS{0})</esi:function>
<esi:foreach collection="[1..3]">$f($(item))</esi:foreach><esi:debug/><esi:eval src="/g"/>
<esi:choose><esi:when test="'abc' matches 'b+'"><esi:include src="/g" vcx="'esi->ombrizer'"/></esi:when></esi:choose>
<a href="a">MARK)";

// Turns the parsed list back into names and texts, the form in which a TestHost takes its
// metadata.
test::Settings settingsOf(const MetadataList& list)
{
    test::Settings settings;
    for (std::size_t index = 0; index < kMetadataCount; ++index) {
        const auto component = static_cast<Metadata>(index);
        const std::string_view name = describeComponent(component).name;
        // Numbers are written in decimal. Unknown is kept out of this branch but may still pass as
        // a text below, and a component that holds neither type is skipped.
        if (const auto* number = list.find<int32_t>(component); number && component != Metadata::Unknown)
            settings.emplace_back(name, std::to_string(*number));
        else if (const auto* text = list.find<std::string>(component))
            settings.emplace_back(name, *text);
    }
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    HeaderTable headers;
    // Only the first section counts; whatever follows a separator line is ignored.
    headers.add("X-Ombrix-MD-Component", fuzz::Sections(data, size).next());

    test::TestHost host;
    host.metadata = settingsOf(*setRequestMetadata(headers));
    // The fragment includes itself, so the nesting has to be ended by a limit, and onerror lets
    // the page go on after a failed include.
    host.origin["/g"] = {R"(<a href="g"><esi:include src="/g" onerror="continue"/>)"};
    fuzz::serve(host, {kPage}, {"/page.html?url=www.example.com/g"});
    return 0;
}
