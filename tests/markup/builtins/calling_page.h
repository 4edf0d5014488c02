/*
 * Lets a test call a built-in function directly, with no page parsed or served. The call method
 * looks the name up among the functions of the chosen engine and passes this object as the
 * services, whose overrides keep the effects in public fields. A test sets up fields such as
 * hasResponse before a call and reads status, headers or messages after it. Nothing is reset
 * between calls, so later ones see what earlier ones left.
 */
#pragma once

#include "esi/builtins/esi_functions.h"
#include "esi/features/esi_features.h"
#include "markup/syntax/dialect.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "req_manager/http/http_headers.h"
#include "server_core/icap_info.h"
#include "support/value_literals.h"
#include "tsi/builtins/tsi_functions.h"

#include <optional>
#include <vector>

/// A page of either engine, reduced to what its built-in functions see of it.
struct CallingPage final : markup::BuiltInServices {
    explicit CallingPage(markup::Dialect dialect)
        : engine(dialect)
    {
    }

    /// The printed result, `kFails`, or "unknown".
    std::string call(std::string_view name, const std::vector<Value>& values = {})
    {
        const std::vector<Ref<DObject>> arguments(values.begin(), values.end());
        // A null lookup gives "unknown", which keeps a missing function apart from one that fails.
        // Only the second engine's functions are given the features to record themselves in.
        if (engine == markup::Dialect::FirstGeneration) {
            const markup::BuiltInFunction function = findTsiFunction(name);
            return function ? printed(function(arguments, *this)) : "unknown";
        }
        const VCX::ESI::ESIBuiltIn* builtIn = VCX::ESI::findESIBuiltIn(name);
        return builtIn ? printed(callESIBuiltIn(*builtIn, arguments, *this, features)) : "unknown";
    }

    bool isSingleByte() const override { return singleByte; }
    Ref<DObject> lookupVariable(std::string_view name) override { return shareRef(variables->getItemString(name)); }
    void setVariable(std::string_view name, DObject* value) override { variables->setItemString(name, value); }
    void setResponseCode(int32_t code) override { status = code; }
    void setErrorOutput(std::string_view text) override { errorOutput = text; }
    HttpHeaders* responseHeaders() override { return hasResponse ? &ownHeaders : nullptr; }
    TsiDebug& debug() override { return messages; }
    const void* connection() override { return nullptr; }
    HttpHeaders* rootResponseHeaders() override { return hasResponse ? &rootHeaders : nullptr; }
    icapInfo* rootRecord() override { return hasResponse ? &record : nullptr; }

    markup::Dialect engine;
    bool singleByte = true;
    // When false, both header accessors and rootRecord return null, which is how a function learns
    // that there is no response to change.
    bool hasResponse = true;
    int32_t status = 200;
    std::optional<std::string> errorOutput;
    Ref<DDict> variables = DDict::newDDict();
    HttpHeaders ownHeaders;
    HttpHeaders rootHeaders;
    icapInfo record;
    TsiDebug messages{nullptr};
    VCX::ESI::ESIFeatures features;
};
