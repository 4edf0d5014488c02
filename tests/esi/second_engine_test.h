#pragma once

#include "esi/second_engine.h"
#include "processors/processors.h"
#include "support/page_case.h"
#include "support/page_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace pages {

/// Pages for the second engine. "/a" and "/b" answer A and B, "/echo" prints the variable `v`, "/gone" is missing.
class SecondEngine : public testing::Test {
protected:
    SecondEngine()
    {
        registerSecondEngine();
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

/// Writes the value of the expression, or "-" when it has none.
inline std::string show(const std::string& expression)
{
    return assign("shown", "[" + expression + "]") + vars("$(shown{0}|'-')");
}

} // namespace pages
