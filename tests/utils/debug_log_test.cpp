#include "utils/debug_log.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <unistd.h>

using testing::MatchesRegex;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

DebugLevel levelOf(DebugSection section)
{
    return tsidebugLevels[static_cast<unsigned>(section)];
}

std::string takeFile(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

} // namespace

TEST(DebugLog, ABatchWritesItsLinesAtItsEnd)
{
    debugArg(DebugSection::REQMANAGER, DebugLevel::Warning);
    CaptureStderr();
    {
        const DebugLogBatch batch;
        DEBUG_WARNING(REQMANAGER, "one\n");
        DEBUG_WARNING(REQMANAGER, "two\n");
        std::fputs("first\n", stderr);
    }
    DEBUG_WARNING(REQMANAGER, "three\n");
    EXPECT_THAT(GetCapturedStderr(), MatchesRegex("first\n<.* one\n<.* two\n<.* three\n"));
}

TEST(DebugLog, WritesEnabledLinesAndStartsANewFileWhenReopened)
{
    const std::string path = testing::TempDir() + "debug_log_test." + std::to_string(getpid());
    initDebugLogFile(path.c_str());
    debugDisable();
    debugArg(DebugSection::REQMANAGER, DebugLevel::Warning);

    int evaluated = 0;
    DEBUG_NOTICE(REQMANAGER, "%d\n", ++evaluated);
    DEBUG_CRITICAL(HTTPPARSER, "%d\n", ++evaluated);
    DEBUG_WARNING(REQMANAGER, "%s\n", "100%s http://ann:secret@host/");
    EXPECT_EQ(evaluated, 0);
    EXPECT_THAT(takeFile(path), MatchesRegex("<Warning>\\| [0-9]+\\.[0-9]{3}\\| 100%s http://ann:\\*\\*\\*@host/\n"));

    initDebugLogFile(path.c_str());
    DEBUG_CRITICAL(REQMANAGER, "again\n");
    EXPECT_THAT(takeFile(path), MatchesRegex("<Critical>.* again\n"));
}

TEST(DebugLog, FallsBackToStandardError)
{
    debugModifyConfigFromGlobal();
    CaptureStderr();
    initDebugLogFile("/no/such/log");
    DEBUG_TRACE(METADATA, "line\n");
    EXPECT_THAT(GetCapturedStderr(),
                MatchesRegex("WARNING: cannot write log file: /no/such/log\n/no/such/log: No such file or directory\n"
                             "        messages will be sent to 'stderr'.\n<Trace>.* line\n"));
}

TEST(DebugLog, SetsLevelsByName)
{
    EXPECT_EQ(debugArg(DebugSection{77}, DebugLevel{9}), kDebugLevelSlots);
    debugModifyConfigFromGlobal(" HTTPPARSER\treqmanager ", "DETAIL");
    EXPECT_EQ(levelOf(DebugSection::HTTPPARSER), DebugLevel::Detail);
    EXPECT_EQ(levelOf(DebugSection::REQMANAGER), DebugLevel::Detail);
    EXPECT_EQ(levelOf(DebugSection::WK_UTILS), DebugLevel::None);
    EXPECT_EQ(tsidebugLevels.back(), DebugLevel::Verbose);

    CaptureStderr();
    debugModifyConfig("foo ALL bar", DebugLevel::Notice);
    EXPECT_EQ(GetCapturedStderr(), "debuglog - unknown section foo\n");
    EXPECT_EQ(levelOf(DebugSection::WK_UTILS), DebugLevel::Notice);

    debugModifyConfigFromGlobal("HTTPPARSER");
    EXPECT_EQ(levelOf(DebugSection::WK_UTILS), DebugLevel::Trace);
    EXPECT_EQ(parseDebugLevelStringToInt("off"), DebugLevel::None);
}

TEST(DebugLog, MasksPasswordsOnly)
{
    EXPECT_EQ(maskUrlPasswords("'http://a:p@ss@h:80/' //b:@i"), "'http://a:***@h:80/' //b:***@i");
    EXPECT_EQ(maskUrlPasswords("a:p@h/x:\nREQUEST=b:q@i/"), "a:***@h/x:\nREQUEST=b:***@i/");
    for (const char* text : {"http://h:80/a:b@c", "http://user@h:80/", "http://h:80 a@b", "url 'mailto:a@b'"})
        EXPECT_EQ(maskUrlPasswords(text), text);
}
