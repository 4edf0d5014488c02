/*
 * Applies configuration lines through the directive table and checks the complaint each returns or
 * the settings it leaves in a proxy_server_conf. configure() runs one line, configured() a whole
 * list on one conf in order, and the last test merges two such confs as a server and its virtual
 * host.
 */
#include "module/config/directives.h"

#include <gmock/gmock.h>

namespace {

using Line = std::vector<std::string>;

/// The complaint, or "".
std::string configure(proxy_server_conf& conf, const Line& line)
{
    // Every line has to begin with a name from the table: the iterator is used as found.
    const auto directive = std::ranges::find(directives(), line.front(), &Directive::name);
    // An empty optional stands for an accepted line, as apply returns a text only for a complaint.
    return directive->apply(conf, std::span(line).subspan(1)).value_or("");
}

proxy_server_conf configured(std::initializer_list<Line> lines)
{
    proxy_server_conf conf;
    for (const Line& line : lines)
        EXPECT_EQ(configure(conf, line), "");
    return conf;
}

TEST(Directives, Complaints)
{
    const std::string badHost = "iwproxyHost does not appear to be a valid hostname or IP address";
    // VCXProcessing first checks from left to right that its arguments are not empty and only then
    // what they say, so "x" with an empty action complains of the action. A set that no Ombrizer
    // line defined is no error.
    const std::pair<Line, std::string> cases[] = {
        {{"ESILogging", "yes"}, "ESILogging must be On or Off, on to enable logging of ESI debug messages"},
        {{"ProxyPass", "/"}, "ProxyPass takes two arguments, a virtual path and a URL"},
        {{"Accept-Esi", ""}, "invalid value for Accept-Esi"},
        {{"HostHeader", ""}, "invalid value for HostHeader"},
        {{"MetaData", "vcx-esi-include-limit", ""}, "invalid metadata value"},
        {{"SurrogateHeader", "", "v"}, "Invalid surrogate header name"},
        {{"SurrogateHeader", "n", ""}, "Invalid surrogate header value"},
        {{"VCXProcessing", "", "", ""}, "Empty VCX type is not allowed"},
        {{"VCXProcessing", "x", "", ""}, "Empty VCX action is not allowed"},
        {{"VCXProcessing", "x", "y", ""}, "Empty VCX directory list is not allowed"},
        {{"VCXProcessing", "zps", "y", "/a"}, "VCXProcessing Type must be one of esi, xslt, ombrizer or noop."},
        {{"VCXProcessing", "esi", "y", "/a"}, "VCXProcessing action must be either include or exclude"},
        {{"VCXProcessing", "ombrizer", "include", "/a", "no-such-set"}, ""},
        {{"Ombrizer", "", "rule"}, "Invalid Ombrizer configuration name"},
        {{"Ombrizer", "set", ""}, "Invalid Ombrizer configuration value "},
        {{"iwproxyHost", "10.0.0.x"}, badHost},
        {{"iwproxyHost", "a_b"}, badHost},
        {{"iwproxyHost", "a"}, ""},
        {{"iwproxyPort", "80x"}, "Invalid Port"},
        {{"iwproxyPort", "-1"}, "Invalid Port"},
        {{"iwproxyPort", "65536"}, "Invalid Port"},
    };
    for (const auto& [line, complaint] : cases) {
        proxy_server_conf conf;
        EXPECT_EQ(configure(conf, line), complaint) << testing::PrintToString(line);
    }
}

TEST(Directives, AnEntrySeesLaterRulesOfItsSet)
{
    // The entry finds its set without regard to case and sees c although that rule comes after it,
    // so the rules cannot be fixed when the entry is read.
    const auto conf = configured({{"Ombrizer", "tags", "a", "b"},
                                  {"VCXProcessing", "ombrizer", "include", "*", "Tags"},
                                  {"Ombrizer", "TAGS", "c"}});
    EXPECT_THAT(matchVcxProcessing(conf.vcxProcessing, "/x").rules, testing::ElementsAre("a", "b", "c"));
}

TEST(Directives, WhatAVirtualHostInherits)
{
    const auto base = configured({{"ProxyPass", "/a", "x"},
                                  {"ESIDebugging", "On"},
                                  {"ChaseRedirects", "on"},
                                  {"MaxRedirectCount", "9x"},
                                  {"ParseTreeMaxage", "600"},
                                  {"MetaData", "cpcode", "1"},
                                  {"VCXProcessing", "noop", "include", "*"}});
    const auto merged = mergeServerConfig(
        base, configured({{"ProxyPass", "/b", "y"}, {"ESIDebugging", "off"}, {"MetaData", "serial", "2"}}));

    // Routes of both sides are kept, the server's first.
    EXPECT_THAT(merged.routes, testing::ElementsAre(testing::FieldsAre("/a", "x"), testing::FieldsAre("/b", "y")));
    EXPECT_EQ(merged.debugging, false);
    EXPECT_EQ(merged.chaseRedirects, true);
    // MaxRedirectCount reads the digits in front, so "9x" is 9, where iwproxyPort refuses "80x".
    EXPECT_EQ(merged.redirectLimit(), 9);
    EXPECT_EQ(merged.parseTreeMaxage, 120);
    // Metadata is not merged item by item: the host sets serial, so the server's cpcode is gone.
    EXPECT_EQ(merged.metadata->find<int32_t>(Metadata::Cpcode), nullptr);
    EXPECT_EQ(merged.vcxProcessing.size(), 1U);
}

} // namespace
