/*
 * Tests the variable scopes that scripts read and write. A scope holds user variables and an
 * environment filled from request, response, host record and body; clones form a chain that
 * lookups can climb. Most tests fill m_scope through insert or receive and then compare printed
 * values, where "absent" stands for a lookup that found nothing. Others hold on to clones or
 * containers, to see which changes are shared and what keeps an object alive.
 */
#include "req_manager/variables/tsi_name_space.h"

#include "pyemul/values.h"
#include "req_manager/http/parsed_message.h"
#include "server_core/icap_info.h"

using namespace std::string_literals;

namespace {

Ref<DString> text(std::string_view bytes)
{
    return DString::newDString(bytes);
}

std::string shown(const Ref<DObject>& value)
{
    return value ? std::string(value->str()->view()) : "absent";
}

/// `reference` is "name" or "name{key}".
std::string shown(const TsiNameSpace& scope, std::string_view reference)
{
    const std::size_t brace = reference.find('{');
    if (brace == reference.npos)
        return shown(scope.lookup(reference));
    // The length leaves out both braces: for "QUERY_STRING{x}" it is 15 - 12 - 2 = 1. The two
    // flags let the lookup use user variables and parent scopes.
    return shown(scope.lookup(reference.substr(0, brace), reference.substr(brace + 1, reference.size() - brace - 2),
                              true, true));
}

class TsiNameSpaceTest : public testing::Test {
protected:
    TsiNameSpaceTest() { PyEmulInit(); }

    void expectVariables(std::initializer_list<std::pair<const char*, const char*>> expected) const
    {
        for (const auto& [reference, value] : expected)
            EXPECT_EQ(shown(*m_scope, reference), value) << reference;
    }

    // Fills the environment of whatever scope m_scope holds at that moment, so a test that
    // replaces m_scope with a clone writes to the clone's environment.
    void receive(const std::string& request, const BufferStack* body = nullptr, HttpParser::Options options = {})
    {
        m_scope->populateEnvDict(parsedMessage(request, options).get(), nullptr, nullptr, body);
    }

    std::shared_ptr<TsiNameSpace> m_scope = std::make_shared<TsiNameSpace>();
};

TEST_F(TsiNameSpaceTest, ACloneAndItsParentDoNotSeeEachOthersWrites)
{
    for (const char* name : {"a", "b", "c"})
        m_scope->insert(name, text("old").get());
    // The clones are taken before any write, so each must go on showing "old" for whatever another
    // scope changes. The reader, which writes nothing, shows that later inserts in the parent do
    // not reach it either.
    const auto writer = m_scope->clone();
    const auto remover = m_scope->clone();
    const auto reader = m_scope->clone();
    writer->insert("a", text("inner").get());
    EXPECT_TRUE(remover->remove("c"));
    EXPECT_FALSE(remover->remove("c"));
    m_scope->insert("b", text("outer").get());
    m_scope->insert(text("d").get(), text("k").get(), text("v").get());

    expectVariables({{"a", "old"}, {"b", "outer"}, {"c", "old"}});
    EXPECT_EQ(shown(*writer, "a"), "inner");
    EXPECT_EQ(shown(*reader, "a") + shown(*reader, "b") + shown(*reader, "d"), "oldoldabsent");
}

TEST_F(TsiNameSpaceTest, LookupsClimbThroughEnvironmentsThatTheCloneKeepsAlive)
{
    receive("GET /page?x=1&y=1");
    // Assigning over m_scope drops the test's hold on the root, and the clone in between was a
    // temporary. The later lookup of x works only because a clone keeps its ancestors alive.
    m_scope = m_scope->clone()->clone();
    receive("GET /fragment?y=2");
    m_scope->insert("REQUEST_PATH", text("user").get());

    // The inner query has only y, so x is found further up, and the user variable hides the
    // environment's REQUEST_PATH.
    expectVariables({{"QUERY_STRING{x}", "1"}, {"QUERY_STRING{y}", "2"}, {"REQUEST_PATH", "user"}});
    EXPECT_EQ(shown(m_scope->lookup("REQUEST_PATH", {}, /* withUser */ false, /* withParents */ true)), "/fragment");
    // Without parents the search ends at the fragment's own query, which has no x.
    EXPECT_EQ(shown(m_scope->lookup("QUERY_STRING", "x", /* withUser */ true, /* withParents */ false)), "absent");
    EXPECT_EQ(shown(shareRef(m_scope->getChildEnvView(true)->getItemString("REQUEST_PATH"))), "/fragment");
    EXPECT_EQ(shown(m_scope->getEnvVarNames(false)), "['REQUEST_PATH']");
}

TEST_F(TsiNameSpaceTest, KeyedInsertDependsOnWhatTheVariableHolds)
{
    const Ref<DList> list = DList::newDList();
    list->append(text("old").get());
    m_scope->insert("list", list.get());
    m_scope->insert("string", text("s").get());
    m_scope->insert("number", DInt::newDInt(5).get());
    const auto assign = [this](const char* name, Ref<DObject> key, const char* value) {
        m_scope->insert(text(name).get(), key.get(), text(value).get());
    };
    // A key on a missing variable creates a dictionary, and the second key joins it. A list
    // accepts only an integer index it already has: 0 replaces "old", while 1 and the text "0"
    // change nothing. A string gives way to the new value.
    assign("new", text("k"), "1");
    assign("new", text("j"), "2");
    assign("list", DInt::newDInt(0), "first");
    assign("list", DInt::newDInt(1), "outside");
    assign("list", text("0"), "no index");
    assign("string", text("k"), "replaced");

    expectVariables(
        {{"new{k}", "1"}, {"new{j}", "2"}, {"list", "['first']"}, {"string", "replaced"}, {"number{k}", "5"}});
}

TEST_F(TsiNameSpaceTest, AContainerThatHoldsItselfIsFreedWithTheRootScope)
{
    const Ref<DDict> dictionary = DDict::newDDict();
    m_scope->insert("d", dictionary.get());
    // A keyed insert through the clone changes the very dictionary the root holds, so it now
    // contains itself. Reference counting alone would never free such a cycle.
    m_scope->clone()->insert(text("d").get(), text("self").get(), dictionary.get());
    EXPECT_EQ(dictionary->getSize(), 1);
    m_scope.reset();
    // The remaining reference is the test's own; those of the scope and of the dictionary itself
    // are gone.
    EXPECT_EQ(dictionary->getRefCount(), 1);
}

TEST_F(TsiNameSpaceTest, BothMessagesAndTheHostsRecordFillTheEnvironment)
{
    // Repeated headers are treated by name. Accept lines are joined with a comma, while X-Foo
    // becomes a list in the order 1, 3, 2, whatever the case of its name. Content-Type gathers the
    // values of both messages, but Content-Length is the response's 12. Query values are decoded,
    // so "b+c%21" reads "b c!", whereas the cookie keeps its plus sign.
    const auto request = parsedMessage("PATCH /p?a=b+c%21&a=2 HTTP/1.0\r\nAccept: a, b\r\nAccept: c\r\n"
                                       "Cookie: k=v+w; j=2\r\nUser-Agent: Mozilla/4.0 (MSIE 6.0; Windows)\r\n"
                                       "x-foo: 1\r\nX-Foo:2\r\nX-Foo: 3\r\nX-Empty: \r\nContent-Type: a/b\r\n"
                                       "Content-Length: 1\r\nX-Ombrix-Debug: secret");
    const auto response = parsedMessage("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 12");
    const icapInfo record{.clientAddress = "10.0.0.1", .geo = "country=US,city=X", .trafficInfo = ""};
    m_scope->populateEnvDict(request.get(), response.get(), &record, nullptr);

    expectVariables({
        {"REQUEST_PATH", "/p"},
        {"REQUEST_METHOD", ""},
        {"QUERY_STRING", "a=b+c%21&a=2"},
        {"QUERY_STRING{a}", "['b c!', '2']"},
        {"HTTP_ACCEPT", "a, b,c"},
        {"HTTP_ACCEPT{b}", "b"},
        {"HTTP_COOKIE{k}", "v+w"},
        {"HTTP_USER_AGENT{version}", "6.0"},
        {"HTTP_X_FOO", "['1', '3', '2']"},
        {"HTTP_X_EMPTY", "absent"},
        {"HTTP_CONTENT_TYPE", "['a/b', 'text/html']"},
        {"HTTP_CONTENT_LENGTH", "12"},
        {"HTTP_X_OMBRIX_DEBUG", "absent"},
        {"REMOTE_ADDR", "10.0.0.1"},
        {"GEO{city}", "X"},
        {"TRAFFIC_INFO", "absent"},
        {"POST", "absent"},
    });
}

TEST_F(TsiNameSpaceTest, LegacyCodingKeepsPlusInTheQueryButNotInTheBody)
{
    const BufferStack body("a=b+c");
    // The mixed case of the content type must not keep the body from being read as a form.
    receive("POST /?a=b+c\r\nContent-Type: Application/X-WWW-Form-Urlencoded", &body, {.legacyUrlCoding = true});
    expectVariables({{"QUERY_STRING{a}", "b+c"}, {"POST{a}", "b c"}});
}

TEST_F(TsiNameSpaceTest, OtherQueriesAndBodiesAreStrings)
{
    // The s suffix keeps the NUL byte; a plain literal would end after "a=". The body comes back
    // as one string, as does a query without an equals sign.
    const BufferStack body("a=\0b"s);
    receive("POST /?flag\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8", &body);
    EXPECT_EQ(textOf(m_scope->lookup("POST", {}, /* withUser */ false, /* withParents */ false).get()), "a=\0b"s);
    EXPECT_EQ(textOf(m_scope->lookup("QUERY_STRING", {}, /* withUser */ false, /* withParents */ false).get()), "flag");
}

TEST_F(TsiNameSpaceTest, SessionHeadersNameTheirVariablesButCannotReplaceOurs)
{
    std::string request = "GET /\r\nHost: h\r\nX-Ombrix-Session-Info: name=lost; value=0";
    // The second name puts two name fields into one header, and its value lands in Default_name.
    // "%5fset_redirect" is decoded before the check, so escaping does not get a reserved name
    // through.
    for (const char* name : {"s", "a; name=b", "HTTP_HOST", "%5fset_redirect", "POST", "TRAFFIC_INFO", "GEO"})
        request += "\r\nX-Ombrix-Session-Info-Override: prefix=p%21; value=v; name="s + name;
    receive(request);

    // The prefix is decoded and put before the value: "p%21" and "v" give "p!v".
    expectVariables({{"s", "p!v"}, {"Default_name{value}", "v"}, {"HTTP_HOST", "h"}});
    for (const char* name : {"lost", "_set_redirect", "POST", "TRAFFIC_INFO", "GEO"})
        EXPECT_EQ(shown(*m_scope, name), "absent") << name;
}

} // namespace
