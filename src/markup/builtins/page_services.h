#pragma once

#include "markup/builtins/builtin_services.h"

namespace markup {

class PageProcessor;

/// The services of a running page; cheap enough to make for each call. Variables are those of the request's own
/// namespace: an engine that keeps them elsewhere overrides the two functions.
class PageServices : public BuiltInServices {
public:
    explicit PageServices(PageProcessor& page)
        : m_page(page)
    {
    }

    bool isSingleByte() const override;
    Ref<DObject> lookupVariable(std::string_view name) override;
    void setVariable(std::string_view name, DObject* value) override;
    void setResponseCode(int32_t status) override;
    void setErrorOutput(std::string_view text) override;
    HttpHeaders* responseHeaders() override;
    TsiDebug& debug() override;
    const void* connection() override;
    HttpHeaders* rootResponseHeaders() override;
    icapInfo* rootRecord() override;

private:
    PageProcessor& m_page;
};

} // namespace markup
