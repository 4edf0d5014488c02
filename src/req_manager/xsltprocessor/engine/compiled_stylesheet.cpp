/*
 * Builds one Xalan stylesheet from a tree of sources. compile creates the root, and compileInto
 * walks the imports recursively and feeds each source to a handler. postConstruction then finishes
 * the root and seals the budget, so it needs the root that compile made. Both run their work
 * through attempt, which hands a failure back as a value.
 */
#include "req_manager/xsltprocessor/engine/compiled_stylesheet.h"

#include "req_manager/xsltprocessor/engine/buffer_writer.h"
#include "req_manager/xsltprocessor/engine/strings.h"
#include "utils/debug_log.h"

#include <xalanc/XSLT/StylesheetHandler.hpp>
#include <xalanc/XSLT/StylesheetRoot.hpp>

#include <atomic>
#include <memory>

using namespace xslt;

namespace {

// Atomic, because stylesheets may be made and destroyed on several threads with no lock around the
// count.
std::atomic<int> liveStylesheets = 0;

} // namespace

int getCompiledStylesheetCount()
{
    return liveStylesheets;
}

CompiledStylesheet::CompiledStylesheet()
{
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "CompiledStylesheet::CompiledStylesheet(%p)\n", static_cast<void*>(this));
    ++liveStylesheets;
}

CompiledStylesheet::~CompiledStylesheet()
{
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "CompiledStylesheet::~CompiledStylesheet(%p)\n", static_cast<void*>(this));
    --liveStylesheets;
}

std::optional<Failure> CompiledStylesheet::compile(const StylesheetTree& tree, CpuTime cpuTime,
                                                   BufferStack& diagnostics)
{
    BufferWriter log(diagnostics, u"", m_budget);
    m_parts.engine.setDiagnosticsOutput(&log.writer());
    auto failure = attempt(m_budget, cpuTime, [&] {
        m_root = m_context.create(toXalan(tree.source.url(), m_budget));
        compileInto(*m_root, tree);
    });
    // The writer dies with this call, so the engine must not keep its address, whether the attempt
    // succeeded or failed.
    m_parts.engine.setDiagnosticsOutput(nullptr);
    return failure;
}

// From the lowest precedence to the highest: what an xsl:output says replaces what earlier ones have said.
void CompiledStylesheet::compileInto(xalanc::Stylesheet& stylesheet, const StylesheetTree& tree)
{
    // With the imports [A, B], B and all that it imports is compiled first, then A, and the
    // stylesheet's own source last.
    for (auto import = tree.imports.rbegin(); import != tree.imports.rend(); ++import) {
        xalanc::Stylesheet* imported = m_context.create(*m_root, toXalan(import->source.url(), m_budget));
        stylesheet.addImport(imported);
        compileInto(*imported, *import);
    }
    // After a failure the handler is left to the budget: its destructor would destroy a half-made xsl:text.
    auto& handler = m_budget.make<xalanc::StylesheetHandler>(stylesheet, m_context);
    // Thrown from any depth of the recursion, the failure ends the whole compilation and reaches
    // the attempt in compile.
    if (const ParseResult result = tree.source.read(handler, m_budget); result.state != ParseResult::State::Parsed)
        throw result.failure;
    std::destroy_at(&handler);
}

std::optional<Failure> CompiledStylesheet::postConstruction(CpuTime cpuTime)
{
    auto failure = attempt(m_budget, cpuTime, [&] { m_root->postConstruction(m_context); });
    // Done after a failed attempt as well as after a good one.
    m_budget.seal();
    return failure;
}

std::string CompiledStylesheet::mediaType() const
{
    // The view may point into this local string, so the UTF-8 copy is made while it still exists.
    xalanc::XalanDOMString text;
    return toUtf8(viewOf(m_root->getOutputMediaType(text)));
}

std::string CompiledStylesheet::encoding() const
{
    xalanc::XalanDOMString text;
    return toUtf8(viewOf(m_root->getOutputEncoding(text)));
}
