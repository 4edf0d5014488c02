/*
 * Checks the dictionary that stands for a request header, which keeps the raw text beside the
 * parsed entries. The tests fill it as a list, as name and value pairs and as a user agent, and
 * compare both sides, and the last one joins parsed parts into a session string that replaces the
 * text.
 */
#include "support/value_literals.h"

#include <algorithm>
#include <map>

namespace {

using Headers = ValueTest;
using Entries = std::map<std::string, std::string>;

// The sorted map makes the comparison independent of bucket order, and a value that is a list is
// compared by its printed form.
Entries entriesOf(const DDict& dict)
{
    Entries entries;
    for (const DictEntry& entry : dict)
        entries.emplace(textOf(entry.key.get()), entry.value->str()->view());
    return entries;
}

} // namespace

TEST_F(Headers, AListIsASetThatKeepsItsRawText)
{
    const Ref<DHeader> header = DHeader::newDHeader(',');
    EXPECT_EQ(header->addList(""), -1);
    // One blank after a separator is dropped, but the one at the very start and those before a
    // separator stay. The rest after the last comma is empty and adds no entry.
    header->addList(" a, b ,en;q=0.8, ");
    EXPECT_EQ(entriesOf(*header), (Entries{{" a", " a"}, {"b ", "b "}, {"en;q=0.8", "en;q=0.8"}}));
    EXPECT_EQ(header->str()->view(), " a, b ,en;q=0.8, ");
    header->addList("c,,c");
    // "c,,c" adds two entries to the three, "c" and the empty text between the commas; the second
    // "c" is a repeat.
    EXPECT_EQ(header->getSize(), 5);
    EXPECT_EQ(printed(listOf({header})), "[' a, b ,en;q=0.8, ,c,,c']");
}

TEST_F(Headers, PairsAreDecodedAndRepeatsBecomeLists)
{
    const auto tildeToNul = [](std::string_view text) {
        std::string decoded(text);
        std::ranges::replace(decoded, '~', '\0');
        return decoded;
    };
    const Ref<DHeader> header = DHeader::newDHeader(';', tildeToNul);
    // A pair is split at its first "=", so y holds "a=b". A decoded NUL cuts names and values:
    // "x~z=2~cut" counts as x=2. The raw text keeps the undecoded form.
    header->addPairsList("x=1; y=a=b;; flag;=v; x~z=2~cut");
    header->addPairsList("x=3");
    EXPECT_EQ(entriesOf(*header), (Entries{{"x", "['1', '2', '3']"}, {"y", "a=b"}, {"flag", ""}, {"", "v"}}));
    EXPECT_EQ(header->str()->view(), "x=1; y=a=b;; flag;=v; x~z=2~cut;x=3");
}

TEST_F(Headers, UserAgents)
{
    const std::pair<const char*, Entries> cases[] = {
        {"Mozilla/4.0 (compatible; MSIE 6.0B; Windows NT 5.1)",
         {{"browser", "MSIE"}, {"version", "6.0b"}, {"os", "WIN"}}},
        {"Opera/9 Mozilla/v5.0 (Macintosh; Darwin)", {{"browser", "MOZILLA"}, {"version", "5.0"}, {"os", "WIN"}}},
        {"Opera  9 (Mac, Linux)", {{"browser", "OPERA"}, {"os", "UNIX"}}},
        {"Mac msie", {{"browser", "MSIE"}, {"os", "MAC"}}},
        {"curl/7.1", {{"browser", "OTHER"}, {"os", "OTHER"}}},
    };
    // One header serves all cases, so entries left over from the agent before would show up in the
    // comparison.
    const Ref<DHeader> header = DHeader::newDHeader(' ');
    for (const auto& [agent, entries] : cases) {
        header->addUserAgent(agent);
        EXPECT_EQ(entriesOf(*header), entries) << agent;
        EXPECT_EQ(header->str()->view(), agent);
    }
}

TEST_F(Headers, TheSessionStringJoinsItsSingleParts)
{
    const Ref<DHeader> header = DHeader::newDHeader(';');
    // The repeated suffix has become a list and is left out, and name plays no part, so prefix and
    // value give "PV". The four entries remain.
    header->addPairsList("value=V; suffix=1; suffix=2; name=N; prefix=P");
    header->formSessionString();
    EXPECT_EQ(header->str()->view(), "PV");
    EXPECT_EQ(header->getSize(), 4);
}
