#pragma once

#include "pyemul/dobject.h"

#include <span>
#include <string_view>

class HttpHeaders;
class TsiDebug;
struct icapInfo;

namespace markup {

/// What a built-in function needs of the page that calls it. Every pointer may be null.
class BuiltInServices {
public:
    /// False when the page's text is UTF-8: positions and lengths then count characters.
    virtual bool isSingleByte() const = 0;

    /// Null when it is not set.
    virtual Ref<DObject> lookupVariable(std::string_view name) = 0;
    virtual void setVariable(std::string_view name, DObject* value) = 0;

    virtual void setResponseCode(int32_t status) = 0;
    /// Makes `text` the whole output, whatever the status.
    virtual void setErrorOutput(std::string_view text) = 0;

    /// Those of the calling document, which may be a fragment.
    virtual HttpHeaders* responseHeaders() = 0;
    virtual TsiDebug& debug() = 0;
    virtual const void* connection() = 0;

    /// Those of the page that the client asked for.
    virtual HttpHeaders* rootResponseHeaders() = 0;
    virtual icapInfo* rootRecord() = 0;

protected:
    ~BuiltInServices() = default;
};

/// The values of a call's argument expressions.
using Arguments = std::span<const Ref<DObject>>;

/// Gives the result, or null when the call fails. The caller reports the failure; when its `SizeCeiling::Watch` says
/// that the ceiling was the cause, the page must fail even with function errors disabled.
using BuiltInFunction = Ref<DObject> (*)(Arguments arguments, BuiltInServices& services);

} // namespace markup
