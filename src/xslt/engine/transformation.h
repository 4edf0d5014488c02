#pragma once

#include "xslt/engine/budget.h"
#include "xslt/engine/failure.h"
#include "xslt/engine/transform_host.h"

#include <optional>
#include <string>
#include <vector>

class CompiledStylesheet;

namespace xslt {

class SourceDocument;

/// A top-level parameter of the stylesheet.
struct Parameter {
    std::string name;
    std::string expression; ///< XPath.
};

struct TransformSettings {
    CpuTime cpuTime;
    int depthLimit;
    std::size_t outputLimit;
    bool traced = false;
    std::vector<Parameter> parameters;
};

struct TransformResult {
    std::optional<Failure> failure;
    BufferStack output; ///< Empty after a failure.
    BufferStack trace;  ///< When traced: the steps taken, with warnings and the texts of xsl:message.
};

/// Runs a stylesheet over a page, on the calling thread. It touches nothing of the request except through `host`.
TransformResult transform(const CompiledStylesheet& stylesheet, SourceDocument& page, TransformHost& host,
                          const TransformSettings& settings);

} // namespace xslt
