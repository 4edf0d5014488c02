// What each function returns, in both engines.

#include "common/util/int32.h"
#include "markup/builtins/calling_page.h"
#include "support/server_metadata.h"

using markup::Dialect;
using namespace std::string_literals;

namespace {

// A row of three entries leaves out second, whose initializer then copies first, so both engines
// must give the same text. first has to stay declared before it, since members are initialized in
// order.
struct CallCase {
    const char* function;
    std::vector<Value> arguments;
    const char* first;
    const char* second = first; ///< Where the second engine differs.
};

class BuiltIns : public ValueTest {
protected:
    // EXPECT instead of ASSERT lets the table run on after a mismatch, and the rebuilt call in the
    // message is what tells the rows apart.
    void check(std::initializer_list<CallCase> cases) const
    {
        for (const CallCase& row : cases) {
            std::string call = row.function;
            for (const Value& argument : row.arguments)
                call += " " + printed(argument);
            EXPECT_EQ(resultIn(Dialect::FirstGeneration, row), row.first) << "first engine: " << call;
            EXPECT_EQ(resultIn(Dialect::SecondGeneration, row), row.second) << "second engine: " << call;
        }
    }

    static Value header(std::string_view text)
    {
        Ref<DHeader> value = DHeader::newDHeader('&');
        value->addPairsList(text);
        return value;
    }

    // Read anew for each call, so a test sets it before check().
    bool m_singleByte = true;
    const Value None = noneRef();

private:
    std::string resultIn(Dialect engine, const CallCase& row) const
    {
        // A page per call keeps what one row leaves on its page from the next row and from the
        // other engine.
        CallingPage page(engine);
        page.singleByte = m_singleByte;
        return page.call(row.function, row.arguments);
    }
};

} // namespace

// xrange includes its end, while the printed stop lies one step past the last value: 5 to 0 by -2
// is 5, 3, 1 and stops at -1. Equal ends give an empty range. In the first engine a text counts as
// -1 here, so 2, "x", "y" runs 2, 1, 0, -1 and stops at -2.
TEST_F(BuiltIns, CharactersTestsAndConversions)
{
    // bin_int writes four bytes, highest first: -191 is 0xFFFFFF41, so three \377 come before the
    // 'A'.
    check({
        {"dollar", {}, "'$'"},
        {"dollar", {1}, kFails, "'$'"},
        {"Dollar", {}, "unknown"},
        {"dquote", {}, "'\"'"},
        {"squote", {}, "\"'\""},
        {"exists", {""}, "1"},
        {"exists", {None}, "0"},
        {"exists", {}, kFails},
        {"is_empty", {5}, "1"},
        {"is_empty", {listOf({""})}, "0"},
        {"str", {None}, "'None'"},
        {"str", {header("a=1")}, "'a=1'"},
        {"str", {DCObject::newDCObject(nullptr)}, "''"},
        {"str", {}, kFails, "''"},
        {"int", {" 42"}, "42"},
        {"int", {"42 "}, "0"},
        {"int", {}, kFails, "0"},
        {"bin_int", {-191}, R"('\377\377\377A')"},
        {"bin_int", {"65x"}, kFails, R"('\000\000\000A')"},
        {"bin_int", {listOf({})}, kFails},
        {"xrange", {0, 5, 1}, "xrange(6)", "unknown"},
        {"xrange", {5, 0, -2}, "xrange(5, -1, -2)", "unknown"},
        {"xrange", {3, 3, 1}, "xrange(3, 3)", "unknown"},
        {"xrange", {2, "x", "y"}, "xrange(2, -2, -1)", "unknown"},
        {"xrange", {0, 5, 0}, kFails, "unknown"},
        {"xrange", {0, kInt32Max, 1}, kFails, "unknown"},
        {"redirect", {"a", "b"}, R"('a, b<br>\012')", kFails},
        {"set_cookie", {1, "b"}, R"(', b<br>\012')", kFails},
        {"convert_from_unicode", {"a"}, kFails},
        {"convert_to_unicode", {"a"}, kFails},
    });
}

// Where the first engine refuses a wrong type, the second often works on its text: 102 split at 0
// gives '1' and '2'. A text in place of a number acts as -1 in the first engine, so substr from
// "2" starts at the last letter, 'f'.
TEST_F(BuiltIns, StringsAndLists)
{
    // substr clips its window after counting a negative start from the end: -8 in six letters is
    // position -2, and three places from there reach only 'a'. The int32 limits check that start
    // plus length does not overflow.
    check({
        {"len", {"éabc"}, "5"},
        {"len", {header("a=1&b=2")}, "2"},
        {"len", {123}, "0"},
        {"string_split", {" a  b "}, "['a', 'b']"},
        {"string_split", {"a,b,c", ",", 1}, "['a', 'b,c']"},
        {"string_split", {"a,b,c", ",", "1"}, "['a', 'b', 'c']"},
        {"string_split", {102, 0}, kFails, "['1', '2']"},
        {"string_split", {None, ","}, "None"},
        {"join", {listOf({"a", "b"}), 0}, "'ab'", "'a0b'"},
        {"join", {listOf({1, 2}), ","}, kFails},
        {"join", {5, ","}, kFails, "''"},
        {"join", {listOf({"a"})}, kFails},
        {"index", {"abcabc", "b"}, "1"},
        {"index", {"abc", "x"}, "-1"},
        {"index", {"abc", "bc"}, kFails},
        {"index", {123, 3}, kFails, "2"},
        {"rindex", {"abcabc", "b"}, "4"},
        {"strip", {"\t a b \n"}, "'a b'"},
        {"strip", {""}, "''"},
        {"strip", {7}, kFails, "'7'"},
        {"lstrip", {" a "}, "'a '"},
        {"rstrip", {" a "}, "' a'"},
        {"rstrip", {""}, kFails, "''"},
        {"replace", {"aaa", "a", "b"}, "'bbb'"},
        {"replace", {"aaa", "a", "b", 0}, "'bbb'", "'aaa'"},
        {"replace", {"aaa", "a", "b", 2}, "'bba'"},
        {"replace", {"aaa", "a", "b", "2"}, "'bbb'", "'bba'"},
        {"replace", {header("a=1"), "1", "2"}, "\"'a=2'\"", "'a=2'"},
        {"replace", {"a1", 1, 2}, kFails, "'a2'"},
        {"replace", {"a", "", "b"}, kFails},
        {"substr", {"abcdef", 2}, "'cdef'"},
        {"substr", {"abcdef", -2}, "'ef'"},
        {"substr", {"abcdef", 1, -1}, "'bcde'"},
        {"substr", {"abcdef", -8, 3}, "'a'"},
        {"substr", {"abcdef", 4, kInt32Max}, "'ef'"},
        {"substr", {"abcdef", kInt32Min}, "'abcdef'"},
        {"substr", {"abc", 5}, "''"},
        {"substr", {"abcdef", "2"}, "'f'", "'cdef'"},
        {"substr", {listOf({1, 2, 3}), 1, 2}, "[2, 3]", "'1,'"},
        {"substr", {123, 1}, kFails, "'23'"},
        {"lower", {"AbÉ"}, R"('ab\303\211')"},
        {"upper", {"aB"}, "'AB'"},
        {"upper", {None}, "None", "'NONE'"},
        {"list_delitem", {"abc", 1}, "'b'"},
        {"list_delitem", {"abc", "1"}, "None", "'b'"},
        {"list_delitem", {listOf({1}), 1}, "None"},
        {"list_delitem", {5, 0}, kFails},
    });
}

// index looks for the first character alone: "öx" is found at 1 although ü follows the ö there. A
// single-byte page refuses a text of more than one byte instead, as it does "bc".
TEST_F(BuiltIns, AMultibytePageCountsCharacters)
{
    m_singleByte = false;
    check({
        {"len", {"éabc"}, "4"},
        {"len", {listOf({"é"})}, "1"},
        {"index", {"äöüö", "öx"}, "1"},
        {"rindex", {"äöüö", "ö"}, "3"},
        {"index", {"abc", ""}, "-1"},
        {"strip", {"\u3000a \u2003"}, "'a'"},
        {"substr", {"äbcö", 1, -1}, "'bc'"},
        {"substr", {"äbcö", -1}, R"('\303\266')"},
        {"substr", {"ä", 2}, "''"},
        {"substr", {listOf({1}), 0, 1}, kFails, "'['"},
        {"html_decode", {"&eacute;"}, R"('\303\251')"},
    });
}

// digest_md5 gives four signed 32-bit words, lowest byte first: the digest of "abc" starts with
// the bytes 90 01 50 98, which make 0x98500190 or -1739587184. As a time, a text counts as -1 in
// the first engine, one second before 1970.
TEST_F(BuiltIns, TimesEncodingsAndDigests)
{
    // The s suffix keeps the zero byte that would end a plain literal, so four bytes are encoded;
    // the decoded text ends at that byte and is just 'a'.
    check({
        {"http_time", {0}, "'Thu, 01 Jan 1970 00:00:00 GMT'"},
        {"http_time", {"60"}, "'Wed, 31 Dec 1969 23:59:59 GMT'", "'Thu, 01 Jan 1970 00:01:00 GMT'"},
        {"strftime", {86400, "%a %F %Z"}, "'Fri 1970-01-02 GMT'"},
        {"strftime", {0, "%600Y"}, "None", "''"},
        {"strftime", {0, 5}, kFails},
        {"url_encode", {"a b/+"}, "'a%20b%2f%2b'"},
        {"url_encode", {-5}, "'-5'"},
        {"url_encode", {""}, kFails, "''"},
        {"url_decode", {"a+b%41%00c"}, "'a bA'"},
        {"url_decode", {""}, kFails, "''"},
        {"html_encode", {"<&>\""}, "'&lt;&amp;&gt;&quot;'"},
        {"html_encode", {""}, "None", "''"},
        {"html_decode", {"&lt;&eacute;"}, R"('<\351')"},
        {"html_decode", {""}, "None", "''"},
        {"base64_encode", {"a\0bc"s}, "'YQBiYw=='"},
        {"base64_encode", {5}, "''"},
        {"base64_decode", {"YQBiYw=="}, "'a'"},
        {"base64_decode", {}, kFails, "''"},
        {"digest_md5", {"abc"}, "[-1739587184, -1336946116, 2101319382, 1920983336]"},
        {"digest_md5_hex", {5}, "'d41d8cd98f00b204e9800998ecf8427e'", "'e4da3b7fbbce2345d7772b0674a318d5'"},
        {"generate_dist_auth", {"x"}, "None"},
        {"generate_dist_auth", {1}, kFails},
    });
    // Runs after the table because its url_encode rows expect %2b for a plus sign, which this
    // setting leaves as it is.
    useServerMetadata({{"vcx-esi-legacy-url-coding", "on"}});
    check({{"url_encode", {"a+("}, "'a+%28'"}});
}

// any/b.rm and a/b.rm share the serial 1572, which returns in the path and in the first label of
// the host name. An object of None becomes v0001 in the path but stays None in the host name.
TEST_F(BuiltIns, StreamingAddresses)
{
    // With "live" and a text, stream_rewrite_ext replaces everything after the colon, so a path
    // without one fails; with None it just drops the extension.
    check({
        {"stream_get_serial", {"any/b.rm"}, "'1572'"},
        {"stream_get_serial", {"nodir"}, kFails},
        {"stream_get_serial", {listOf({"a/b"})}, kFails},
        {"stream_get_type", {"clip.smil"}, "'r'"},
        {"stream_get_type", {"clip.wax"}, "'m'"},
        {"stream_get_type", {"clip.sdp"}, "'q'"},
        {"stream_get_type", {"clip.SMIL"}, "None", "''"},
        {"stream_rewrite_ext", {"a.x/b.rm", 4}, "'a.x/b.4'"},
        {"stream_rewrite_ext", {"ab", "mp4"}, "'ab'"},
        {"stream_rewrite_ext", {"a/b.rm", "live", None}, "'a/b'"},
        {"stream_rewrite_ext", {"x:1/b.rm", "live", "y"}, "'x:y'"},
        {"stream_rewrite_ext", {"x:1/b.rm", "live", 2}, "'x:2'", "'x:1/b'"},
        {"stream_rewrite_ext", {"a/b.rm", "live", "y"}, kFails},
        {"stream_rewrite_ext", {"a.rm", None}, kFails},
        {"stream_get_path", {"a/b.rm", 1234, None, "real", 0}, "'/ondemand/7/1572/1234/v0001/a/b.rm'"},
        {"stream_get_path", {"x:2077", 1, "o", "r", 1}, "'/live/D/78/1/o/x:2077'"},
        {"stream_get_path", {"x", 1, 9, "g", 1, "src"}, "'/D/700/1/9/x'", "'/D/700/1/v0001/x'"},
        {"stream_get_path", {"a/b.rm", 1, "o", "g"}, kFails, "'/7/1572/1/o/a/b.rm'"},
        {"stream_get_path", {"a/b.rm", 1, "o", "g", 1}, kFails},
        {"stream_get_hostname", {"a/b.rm", 12, None, "real", 0}, "'a1572.v0012b.c12.None.vr.stream.invalid'"},
        {"stream_get_hostname", {"x:2077/long", "c", "o", "m", 1}, "'a78.l00002077/.cc.o.lm.stream.invalid'"},
        {"stream_get_hostname", {"x", 12345, "o", "", 1, "src"}, "'a700.v123451.c12345.o.l.stream.invalid'"},
        {"stream_get_hostname", {"x", 1, "o", "g", 0}, kFails},
    });
}
