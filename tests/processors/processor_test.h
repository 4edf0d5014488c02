#pragma once

#include "esi/second_engine.h"
#include "processors/processors.h"
#include "support/page_case.h"

#include <gmock/gmock.h>

/// Has these processors registered, and an ESI engine for fragments and chains.
class ProcessorTest : public testing::Test {
protected:
    ProcessorTest()
    {
        registerProcessors();
        registerSecondEngine();
    }

    static inline const test::Settings kWithEsi = {{"vcx-disable-new-esi-proc", "off"}};
};

/// The metadata for one rewrite rule. Its scope is url unless `properties` names another.
inline test::Settings::value_type rule(const std::string& tags, const std::string& regex,
                                       const std::string& properties = "", const std::string& type = "include")
{
    return {"vcx-ombrizer-tag-filter",
            "type=\"" + type + "\" tags=\"" + tags + "\" regex=\"" + regex + "\" " + properties};
}
