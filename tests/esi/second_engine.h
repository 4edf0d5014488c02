#pragma once

#include "esi/esi.h"
#include "processors/processors.h"
#include "support/page_case.h"

#include <gtest/gtest.h>

#include <string>

/// Pages for the second engine. "/a" and "/b" answer A and B, "/echo" prints the variable `v`, "/gone" is missing.
class SecondEngine : public testing::Test {
protected:
    SecondEngine()
    {
        registerSecondEsiEngine();
        registerProcessors();
    }

    /// Every row holds whichever include is answered first, and again when its tree comes from the cache.
    void expectPages(std::span<const test::PageCase> rows)
    {
        for (const bool reversed : {false, true}) {
            m_setting.answersInReverse = reversed;
            m_setting.againFromCache = !reversed;
            test::expectPages(rows, m_setting);
        }
    }

    test::PageSetting m_setting{
        .origin = {{"/a", {"A"}}, {"/b", {"B"}}, {"/echo", {"<esi:vars>$(v)</esi:vars>"}}},
        .metadata = {{"vcx-disable-new-esi-proc", "off"}},
    };
};

inline const test::Settings kDebugging{{"vcx-debug-all-requests", "on"}};

inline std::string attempt(const std::string& body)
{
    return "<esi:try><esi:attempt>" + body + "</esi:attempt></esi:try>";
}

inline std::string attempt(const std::string& body, const std::string& except)
{
    return "<esi:try><esi:attempt>" + body + "</esi:attempt><esi:except>" + except + "</esi:except></esi:try>";
}

inline std::string include(const std::string& url)
{
    return "<esi:include src=\"" + url + "\"/>";
}

/// The source is evaluated as the origin sent it.
inline std::string eval(const std::string& url)
{
    return "<esi:eval src=\"" + url + "\" vcx=\"none\"/>";
}

inline std::string assign(const std::string& name, const std::string& expression)
{
    return "<esi:assign name=\"" + name + "\" value=\"" + expression + "\"/>";
}

inline std::string vars(const std::string& body)
{
    return "<esi:vars>" + body + "</esi:vars>";
}

inline std::string foreach (const std::string& collection, const std::string& body)
{
    return "<esi:foreach collection=\"" + collection + "\">" + body + "</esi:foreach>";
}

inline std::string function(const std::string& name, const std::string& body)
{
    return "<esi:function name=\"" + name + "\">" + body + "</esi:function>";
}

inline std::string returns(const std::string& expression)
{
    return "<esi:return value=\"" + expression + "\"/>";
}

/// Writes the value of the expression, or "-" when it has none.
inline std::string show(const std::string& expression)
{
    return assign("shown", "[" + expression + "]") + vars("$(shown{0}|'-')");
}

inline std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int made = 0; made < count; ++made)
        result += text;
    return result;
}
