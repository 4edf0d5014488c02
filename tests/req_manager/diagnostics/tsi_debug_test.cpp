/*
 * Checks when debugging is on, which messages are kept and how they are written into a page. The
 * fixture is itself the request that TsiDebug asks about its root, its cache entry and its
 * features, so a test steers the answers through members. Server metadata has to be set before
 * setDebugSettings, which bases its decision on it. Messages then gather in the TsiDebug until
 * detach or a debug block takes them out.
 */
#include "req_manager/diagnostics/tsi_debug.h"

#include "req_manager/diagnostics/features.h"
#include "support/server_metadata.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using Section = TsiDebug::Section;
using Severity = TsiDebug::Severity;

namespace {

class TsiDebugTest : public testing::Test, public DebuggedRequest {
protected:
    LogIdentity logIdentity() const override { return {"h/p", "0.1", 7}; }
    bool rootIsDebugged() const override { return m_rootIsDebugged; }
    bool hasHostCacheEntry() const override { return m_cached; }
    Features& features() override { return m_features; }

    static void setMetadata(bool debugAll, bool tag)
    {
        useServerMetadata(
            {{"vcx-debug-all-requests", debugAll ? "on" : "off"}, {"vcx-enable-debugging-tag", tag ? "on" : "off"}});
    }

    std::string block()
    {
        // The page starts empty, so the returned text is the block alone, or nothing if no block
        // was written.
        BufferStack page;
        m_debug.appendDebugInfo(page, "");
        return page.toString();
    }

    bool m_rootIsDebugged = false;
    bool m_cached = false;
    Features m_features;
    // Declared last, so that the members which the overrides use exist before TsiDebug gets the
    // pointer and are destroyed after it.
    TsiDebug m_debug{this};
};

TEST_F(TsiDebugTest, StopsCollectingAFloodOfWarnings)
{
    // The flood amounts to 3000 * 512 = 1536000 bytes, but collecting stops at 1048576, which is
    // 2048 whole messages.
    const std::string warning(512, 'w');
    for (int count = 0; count < 3000; ++count)
        m_debug.addMsg(Section::Eval, Severity::Warning, "%s", warning.c_str());
    EXPECT_EQ(m_debug.text().size(), 1u << 20);
}

TEST_F(TsiDebugTest, DecidesWhetherToDebug)
{
    // The metadata for all requests is enough alone, whereas the tag counts only together with a
    // debugged root. In the header, On has to come after the name: an earlier one is ignored, but
    // a later one counts even behind another key and with %3D as the equals sign.
    const struct {
        bool debugAll;
        bool tag;
        bool rootIsDebugged;
        const char* header;
        bool debugging;
    } cases[] = {
        {true, false, false, "", true},
        {false, true, false, "", false},
        {false, true, true, "", true},
        {false, false, true, "", false},
        {false, false, false, "x Xwyswi-ZvpplDcirg=On", true},
        {false, false, false, "Xwyswi-ZvpplDcirg; a%3DOn", true},
        {false, false, false, "a=On Xwyswi-ZvpplDcirg=Off", false},
        {false, false, false, "debug=On", false},
    };
    for (const auto& row : cases) {
        setMetadata(row.debugAll, row.tag);
        m_rootIsDebugged = row.rootIsDebugged;
        // The features belong to the fixture and would otherwise carry the Debugging flag from one
        // row into the next.
        m_features = {};
        TsiDebug debug(this);
        debug.setDebugSettings(row.header);
        // The row number is a pointer difference, which works only because row is a reference into
        // the array.
        EXPECT_EQ(debug.isDebugging(), row.debugging) << "row " << &row - cases;
        EXPECT_EQ(m_features.has(Feature::Debugging), row.debugging) << "row " << &row - cases;
    }
}

TEST_F(TsiDebugTest, ErrorsAndWarningsAreAlwaysCollectedAndLogged)
{
    debugArg(DebugSection::ALL, DebugLevel::Trace);
    testing::internal::CaptureStderr();
    m_debug.addMsg(Section::Eval, Severity::Error, "e%d\n", 1);
    m_debug.addMsg(Section::Eval, Severity::Info, "info");
    m_debug.addMsg(Section::Eval, Severity::Warning, "%s", std::string(2000, 'w').c_str());
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("User Error:\nREQUEST=h/p\nReqId=0.1 CpCode=7\ne1\n"));
    // Debugging is off, so the Info message is missing, and the warning of 2000 characters is cut
    // to 998. Detaching leaves the collected text empty.
    EXPECT_EQ(m_debug.detach(), "e1\n" + std::string(998, 'w'));
    EXPECT_EQ(m_debug.text(), "");
    EXPECT_EQ(block(), "");
}

TEST_F(TsiDebugTest, TheBlockShowsWhatCameBeforeThePageTurnedDebuggingOn)
{
    setMetadata(false, true);
    // This does not turn debugging on, but with the tag enabled the page still may. Info messages
    // are therefore kept from here on, unlike in the test above.
    m_debug.setDebugSettings("");
    m_debug.addMsg(Section::Eval, Severity::Info, "early\n");
    m_debug.addMsg(Section::SyntaxErrors, Severity::Error, "bad\n");
    m_debug.turnDebuggingOn();
    m_debug.addMsg(Section::EnvironmentVariables, Severity::Profile, BufferStack("A: 1\n"));
    m_debug.addAndFormatSource(BufferStack("one\n\nthree"), true);

    BufferStack page("PAGE");
    // The block goes in front of the page. Its sections have a fixed order, so Eval comes last
    // although its message was added first, and an Info message gets no severity in front.
    m_debug.addDebugInfo(page, "h/p");
    EXPECT_EQ(page.toString(),
              "\n<style>.hide {display:none;}</style>\n<SPAN class=\"hide\">\n"
              "/*********************Debugging Section*********************/\n"
              "<Source url=\"h/p\"/>\n\n<Debug>\n"
              "<Source>\n<Script>\n//1    one\n//2    \n//3    three\n</Script>\n</Source>\n\n"
              "<EnvironmentVariables>\nProfile: A: 1\n</EnvironmentVariables>\n\n"
              "<SyntaxErrors>\nError: bad\n</SyntaxErrors>\n\n"
              "<Eval>\nearly\n</Eval>\n\n"
              "</Debug>\n/********************End Debugging Section*****************/\n</SPAN>\n\nPAGE");

    // The first block has used up the messages, so the Debug element of the next one is empty.
    m_cached = true;
    EXPECT_THAT(block(), HasSubstr("* Debugging Section *********************/\n\n<Debug>\n</Debug>"));
}

TEST_F(TsiDebugTest, LongLineNumbersGetNoBlank)
{
    m_debug.turnDebuggingOn();
    // Numbers are padded to five columns: 9999 gets one blank and 10000 none.
    m_debug.addAndFormatSource(BufferStack(std::string(9999, '\n') + "x\n"), true);
    EXPECT_THAT(block(), HasSubstr("//9999 \n//10000x\n\n</Script>"));
}

} // namespace
