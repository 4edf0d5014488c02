/*
 * Puts a path and a query into a fresh name space, runs setVQSNames and compares the stream_
 * variables that it leaves there. The path splits into a code, an extension and the remaining
 * content; the query may add to these or replace defaults.
 */
#include "markup/vqs_names.h"
#include "req_manager/variables/tsi_name_space.h"
#include "support/value_literals.h"

#include <map>

namespace {

using StreamVariables = ValueTest;
using Variables = std::map<std::string, std::string>;

Variables variablesFor(const char* path, std::string_view query)
{
    const auto scope = std::make_shared<TsiNameSpace>();
    scope->envDict().setItemString("REQUEST_PATH", Value(path).get());
    if (const Ref<DHeader> parameters = DHeader::newDHeader('&'); parameters->addPairsList(query) == 0)
        scope->envDict().setItemString("QUERY_STRING", parameters.get());
    markup::setVQSNames(*scope);

    constexpr std::string_view kPrefix = "stream_";
    Variables variables;
    // The dictionary also holds the request itself, so only names with the prefix are taken,
    // without it; a list is kept as its printed text.
    for (const DictEntry& entry : scope->envDict()) {
        if (const std::string_view name = textOf(entry.key.get()); name.starts_with(kPrefix))
            variables.emplace(name.substr(kPrefix.size()), entry.value->str()->view());
    }
    return variables;
}

} // namespace

TEST_F(StreamVariables, ComeFromThePathAndTheQuery)
{
    // Without a query, obj and prop fall back to v0001 and g. A single bitr is cut at its commas,
    // repeated ones stay as they are. With fewer than three parts in the path nothing is set, not
    // even the obj of the query.
    EXPECT_EQ(variablesFor("/1234/flv/dir/file.flv", ""),
              (Variables{{"cpcode", "1234"},
                         {"override_ext", "flv"},
                         {"content", "dir/file.flv"},
                         {"obj", "v0001"},
                         {"prop", "g"}}));
    EXPECT_EQ(variablesFor("1/e/", "obj=o&prop=r&bitr=300,700&qtprt=q&bkup=b"),
              (Variables{{"cpcode", "1"},
                         {"override_ext", "e"},
                         {"content", ""},
                         {"obj", "o"},
                         {"prop", "r"},
                         {"bitr", "['300', '700']"},
                         {"qtprt", "q"},
                         {"bkup", "b"}}));
    EXPECT_EQ(variablesFor("/1/e/c", "bitr=1,2&bitr=3")["bitr"], "['1,2', '3']");
    EXPECT_EQ(variablesFor("/1234/flv", "obj=o"), Variables{});
}
