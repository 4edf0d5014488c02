#pragma once

// Building blocks for XML pages and stylesheets.

#include "support/page_case.h"
#include "support/repeated.h"
#include "xslt/xslt.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

class XsltTest : public testing::Test {
protected:
    XsltTest() { initializeXslt(); }

    static PageSetting xmlPages(Origin origin = {}, Settings metadata = {})
    {
        return {.origin = std::move(origin), .metadata = std::move(metadata), .kind = XSLT_PROCESSOR};
    }
};

constexpr uint32_t kResourceBoundBit = 0x1000;

inline const Settings kDebugging = {{"vcx-debug-all-requests", "on"}};

inline std::string instruction(const std::string& href)
{
    return R"(<?xml-stylesheet type="text/xsl" href=")" + href + R"("?>)";
}

/// A page whose stylesheet is /s.xsl.
inline std::string page(const std::string& document = "<d/>")
{
    return instruction("s.xsl") + document;
}

/// It knows the prefixes `o` (the request), `q` (dates and escapes) and `xalan`.
inline std::string stylesheet(const std::string& content, const std::string& attributes = "")
{
    return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" )"
           R"(xmlns:o="http://ombrix.example/xslt/1.0" xmlns:q="http://quorb.example/xslt/1.0" )"
           R"(xmlns:xalan="http://xml.apache.org/xalan" exclude-result-prefixes="o q xalan" )"
        + attributes + ">" + content + "</xsl:stylesheet>";
}

inline std::string rootTemplate(const std::string& body)
{
    return R"(<xsl:template match="/">)" + body + "</xsl:template>";
}

/// A stylesheet that writes `body` as text. `top` comes first, so it may hold imports.
inline std::string textSheet(const std::string& body, const std::string& top = "")
{
    return stylesheet(top + R"(<xsl:output method="text"/>)" + rootTemplate(body));
}

inline std::string valueOf(const std::string& expression)
{
    return R"(<xsl:value-of select=")" + expression + R"("/>)";
}

inline std::string importOf(const std::string& href)
{
    return R"(<xsl:import href=")" + href + R"("/>)";
}

inline std::string includeOf(const std::string& href)
{
    return R"(<xsl:include href=")" + href + R"("/>)";
}

/// The origin of a `page()` with that stylesheet.
inline Origin withSheet(const std::string& sheet, Origin others = {})
{
    others["/s.xsl"] = {sheet};
    return others;
}

inline Origin printing(const std::string& expression, Origin others = {})
{
    return withSheet(textSheet(valueOf(expression)), std::move(others));
}

} // namespace test
