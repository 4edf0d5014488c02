#include "xslt/engine/compiled_stylesheet.h"

#include "utils/debug_log.h"
#include "xslt/engine/buffer_writer.h"
#include "xslt/engine/strings.h"

#include <xalanc/XSLT/StylesheetHandler.hpp>
#include <xalanc/XSLT/StylesheetRoot.hpp>

#include <atomic>
#include <memory>

using namespace xslt;

namespace {

std::atomic<int> liveStylesheets = 0;

/// The library reads the prefixes in an xsl:output by the declarations of the root stylesheet, whichever stylesheet
/// holds it. So the root is lent those of the element at hand.
class StylesheetBuilder final : public xalanc::StylesheetHandler {
public:
    StylesheetBuilder(xalanc::Stylesheet& stylesheet, ConstructionContext& context)
        : StylesheetHandler(stylesheet, context)
        , m_borrower(&stylesheet == &stylesheet.getStylesheetRoot() ? nullptr : &stylesheet.getStylesheetRoot())
    {
    }

    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override
    {
        if (m_borrower)
            m_borrower->pushNamespaces(attributes);
        StylesheetHandler::startElement(name, attributes);
    }

    void endElement(const XMLCh* name) override
    {
        StylesheetHandler::endElement(name);
        if (m_borrower)
            m_borrower->popNamespaces();
    }

private:
    xalanc::StylesheetRoot* m_borrower; ///< Null while the root itself is built.
};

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
    m_parts.engine.setDiagnosticsOutput(nullptr);
    return failure;
}

// From the lowest precedence to the highest: what an xsl:output says replaces what earlier ones have said.
void CompiledStylesheet::compileInto(xalanc::Stylesheet& stylesheet, const StylesheetTree& tree)
{
    for (auto import = tree.imports.rbegin(); import != tree.imports.rend(); ++import) {
        xalanc::Stylesheet* imported = m_context.create(*m_root, toXalan(import->source.url(), m_budget));
        stylesheet.addImport(imported);
        compileInto(*imported, *import);
    }
    // After a failure the handler is left to the budget: its destructor would destroy a half-made xsl:text.
    auto& handler = m_budget.make<StylesheetBuilder>(stylesheet, m_context);
    if (const ParseResult result = tree.source.read(handler, m_budget); result.state != ParseResult::State::Parsed)
        throw result.failure;
    std::destroy_at(&handler);
}

std::optional<Failure> CompiledStylesheet::postConstruction(CpuTime cpuTime)
{
    auto failure = attempt(m_budget, cpuTime, [&] { m_root->postConstruction(m_context); });
    m_budget.seal();
    return failure;
}

std::string CompiledStylesheet::mediaType() const
{
    xalanc::XalanDOMString text;
    return toUtf8(viewOf(m_root->getOutputMediaType(text)));
}

std::string CompiledStylesheet::encoding() const
{
    xalanc::XalanDOMString text;
    return toUtf8(viewOf(m_root->getOutputEncoding(text)));
}
