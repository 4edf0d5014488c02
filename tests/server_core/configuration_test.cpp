/*
 * Covers the path from configuration text to typed settings, along with a few host helper
 * functions. MetaDataDirector parses a file into sections and parameters, and TsiConfig converts
 * them, using defaults where a value is unusable. The fixture sends the debug log to a temporary
 * file at its most detailed setting, because several results, such as syntax complaints and the
 * dump, appear only there.
 */
#include "server_core/host_calls.h"
#include "server_core/metadata_director.h"
#include "server_core/tsi_config.h"
#include "support/temp_file.h"
#include "utils/debug_log.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class Configuration : public testing::Test {
protected:
    Configuration()
    {
        initDebugLogFile(m_log.path().c_str());
        debugArg(DebugSection::ALL, DebugLevel::Verbose);
    }

    bool read(std::string_view text) { return m_file.init(TempFile(text).path()); }

    // Ignores the outcome of the read, so a configuration can also be built from a file with
    // errors.
    TsiConfig configOf(std::string_view text)
    {
        read(text);
        return TsiConfig(m_file);
    }

    TempFile m_log;
    MetaDataDirector m_file;
};

TEST_F(Configuration, FileSyntax)
{
    const struct {
        const char* name;
        std::string text;
        std::string value;
        // Some complaints are only logged: a parameter ahead of the first section still leaves the
        // file well formed.
        bool wellFormed = true;
        const char* logged = "";
    } cases[] = {
        {"blanks and CR LF", " [s] \r\n\t key \t=  a = b # c \r\n", "a = b # c"},
        {"comments, no last line end", "# c\n\n[s]\n  #key=1\nkey=2", "2"},
        {"the first value wins", "[s]\nkey=1\nkey=2\n", "1"},
        {"the first block wins", "[s]\na=1\n[t]\n[s]\nkey=2\n", ""},
        {"a section name is not trimmed", "[ s ]\nkey=1\n", ""},
        {"continuation", "[s]\nkey=a \\ \n b\\\nc\n", "a  bc"},
        {"continuation into the end", "[s]\nkey=a\\\n", "", true, "param list empty at function end"},
        {"no section yet", "junk\n[s]\nkey=1\n", "1", true, "line 1: Parameter with no section defined."},
        {"no bracket", "[s]\n[t\nkey=1\n", "1", false, "line 2: Couldn't find ']'."},
        {"text after a header", "[s]\n[t] x\nkey=1\n", "1", false, "line 2: Garbage at end of line."},
        {"no equals sign", "[s]\nju\\\nnk\nkey=1\n", "1", false, "line 3: Malformed line."},
        {"510 characters fit", "[s]\nkey=" + std::string(506, 'x') + "\n", std::string(506, 'x')},
        {"the rest of a long line is a line", "[s]\na=" + std::string(509, 'x') + "key=1\n", "1", true,
         "line 2: Buffer maxed out."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A broken header does not end the current section, so "key" after "[t" is still found in
        // "s". For a continued line the number logged is that of its last physical line.
        EXPECT_EQ(read(row.text), row.wellFormed);
        // Long lines are split after 511 characters: "a=" and 509 x fill the first piece, and
        // "key=1" then counts as a line of its own.
        EXPECT_EQ(m_file.GetMetaFileParam("s", "key"), row.value);
        EXPECT_THAT(m_log.contents(), HasSubstr(row.logged));
    }
}

TEST_F(Configuration, UnreadableFileLeavesTheDefaults)
{
    EXPECT_FALSE(m_file.init());
    for (const char* path : {"/nonexistent/tsis.conf", "/"}) {
        // A path that cannot be read is no failure, unlike a call without one; the defaults simply
        // stay.
        EXPECT_TRUE(m_file.init(path));
        EXPECT_EQ(TsiConfig(m_file).num_sync_threads, 20);
    }
    // The explicit length is needed because the text begins with a NUL. The bracket behind that
    // NUL is not reported as an unclosed header.
    EXPECT_TRUE(read(std::string("\0[\xff\n\0", 5)));
}

TEST_F(Configuration, ThreadCounts)
{
    const std::pair<std::string, int> cases[] = {
        {"0x10", 16}, {"010", 8},  {"2 threads", 2}, {"-1", 4},
        {"0", 4},     {"many", 4}, {"", 4},          {"4294967297", INT32_MAX}};
    // Prefixes select the base, so "010" is 8, and text after the digits is ignored. Zero,
    // negative and non-numeric values give the default 4. The last value is 2^32 + 1 and is
    // clamped instead of wrapping round to 1.
    for (const auto& [text, count] : cases)
        EXPECT_EQ(configOf("[esi]\nnum_async_threads=" + text).num_async_threads, count) << text;
}

TEST_F(Configuration, ValuesAreConvertedByKind)
{
    const TsiConfig config =
        configOf("[globals]\nregion=70000\nenable_qssl=On\ncorvo_svc_ip=10.0.0.1\ncorvo_backend_ip=x\n"
                 "[zps]\nhost_id=nonsense\nnamespace_host=z\n[xslt]\nnamespace_host=x\n");
    // The region keeps 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(config.region, 4464);
    EXPECT_FALSE(config.enable_qssl);
    EXPECT_STREQ(inet_ntoa(config.corvo_svc_ip), "10.0.0.1");
    EXPECT_EQ(config.corvo_backend_ip.s_addr, 0U);
    EXPECT_THAT(m_log.contents(), HasSubstr("inet_aton(corvo_backend_ip=x) failed"));
    // An unusable host_id falls back to the loopback address, whereas corvo_backend_ip above
    // becomes zero.
    EXPECT_STREQ(inet_ntoa(config.host_id), "127.0.0.1");
    EXPECT_EQ(config.zps_namespace_host, "z");
    EXPECT_EQ(config.xslt_namespace_host, "x");
}

TEST_F(Configuration, SecretsStayOutOfTheDump)
{
    EXPECT_EQ(configOf("[esi]\ndebug_marker=hush\nstream_domain=d\n").debug_marker, "hush");
    m_file.debugDump();
    EXPECT_THAT(m_log.contents(), HasSubstr("Param: stream_domain = d\n"));
    // The whole log is searched, so the value must not have been written while reading either.
    EXPECT_THAT(m_log.contents(), Not(HasSubstr("hush")));
}

TEST(ConfigurationHelpers, MemoryValuesAndPaths)
{
    EXPECT_EQ(TsiConfig::parseMemoryValue("2m"), 2097152);
    EXPECT_EQ(TsiConfig::parseMemoryValue("3k"), 3072);
    // Only lower-case suffixes multiply; the capital M is ignored.
    EXPECT_EQ(TsiConfig::parseMemoryValue("5M"), 5);
    // The base goes before each piece without doubling a slash, and the empty piece between the
    // two colons ends the list, so "z" is missing.
    EXPECT_EQ(TsiConfig::addBaseDirToPath("/b", "x:/y::z"), "/b/x:/b/y");
    EXPECT_EQ(TsiConfig::addBaseDirToPath("", "x:y"), "x:y");
}

TEST(HostCalls, UnescapeAndReadFile)
{
    EXPECT_EQ(rfc1738_unescape("%3ctsi%3Azps%2f%3e"), "<tsi:zps/>");
    // Unlike the tsi_ variants, this decoder leaves a plus sign and a doubled percent sign as they
    // are.
    EXPECT_EQ(rfc1738_unescape("a+b%%4g%4"), "a+b%%4g%4");
    EXPECT_EQ(readFileIntoBuf(TempFile(std::string("a\0b", 3)).path()), std::string("a\0b", 3));
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(readFileIntoBuf(TempFile().path()), "");
    EXPECT_EQ(readFileIntoBuf("/nonexistent"), std::nullopt);
}

} // namespace
