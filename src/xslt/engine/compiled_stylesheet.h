#pragma once

#include "xslt/engine/construction_context.h"
#include "xslt/engine/engine_parts.h"
#include "xslt/engine/stylesheet_source.h"

#include <xalanc/XPath/XPathFactoryBlock.hpp>

#include <optional>
#include <string>
#include <vector>

namespace xslt {

/// A stylesheet with all that it imports and includes, the highest precedence first.
struct StylesheetTree {
    StylesheetSource source;
    std::vector<StylesheetTree> imports;
};

} // namespace xslt

/// A root stylesheet, ready to run. It owns all that it was built with and borrows nothing from a request, so that the
/// host's cache can keep it; once built, any number of transformations may run it at the same time.
class CompiledStylesheet {
public:
    CompiledStylesheet();
    ~CompiledStylesheet();

    // Building takes these two steps, in this order. After a failure the object is of no use.

    /// Adds the engine's warnings and errors to `diagnostics`.
    std::optional<xslt::Failure> compile(const xslt::StylesheetTree& tree, xslt::CpuTime cpuTime,
                                         BufferStack& diagnostics);
    std::optional<xslt::Failure> postConstruction(xslt::CpuTime cpuTime);

    const xalanc::StylesheetRoot& getRoot() const { return *m_root; }
    bool needsDocumentFunction() const { return m_context.needsDocumentFunction(); }
    /// The memory that the built stylesheet holds.
    std::size_t heldBytes() const { return sizeof(*this) + m_budget.bytesInUse(); }

    // The attributes of xsl:output; empty when it has none.
    std::string mediaType() const;
    std::string encoding() const;

private:
    void compileInto(xalanc::Stylesheet& stylesheet, const xslt::StylesheetTree& tree);

    xslt::Budget m_budget;
    xslt::EngineParts m_parts{m_budget};
    xalanc::XPathFactoryBlock m_paths{m_budget};
    xslt::ConstructionContext m_context{m_budget, m_parts.engine, m_paths};
    xalanc::StylesheetRoot* m_root = nullptr; ///< Owned by the context.
};

/// How many compiled stylesheets are alive in the process.
int getCompiledStylesheetCount();
