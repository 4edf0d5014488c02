/*
 * Runs one compiled stylesheet over one page. `transform` builds a `Transformation` for a single
 * run, which ties the engine, the execution context, the document loader and the output writer to
 * a common budget. The engine then works under the CPU time limit and behind the fault barrier,
 * and whatever ends it early is returned as the result's failure, without output.
 */
#include "xslt/engine/transformation.h"

#include "xslt/engine/buffer_writer.h"
#include "xslt/engine/compiled_stylesheet.h"
#include "xslt/engine/execution_context.h"
#include "xslt/engine/fault_barrier.h"
#include "xslt/engine/locale_services.h"
#include "xslt/engine/source_document.h"
#include "xslt/engine/strings.h"

#include <xalanc/XSLT/TraceListenerDefault.hpp>
#include <xalanc/XSLT/XSLTInputSource.hpp>
#include <xalanc/XSLT/XSLTResultTarget.hpp>

namespace xslt {
namespace {

constexpr const char* kLibraryFaultText = "The XSLT library cannot process this stylesheet";

class Transformation {
public:
    // Members are initialized in the order of their declaration, not of this list: the budget
    // first, then the writer and the engine parts, then the loader that uses those parts, and last
    // the context that uses the loader.
    Transformation(TransformHost& host, const TransformSettings& settings, TransformResult& result)
        : m_settings(settings)
        , m_result(result)
        , m_output(result.output, settings.outputLimit, m_budget)
        , m_documents(m_parts, m_budget, host)
        , m_context(m_budget.make<ExecutionContext>(m_parts, m_budget, host, m_documents, settings.depthLimit))
    {
        // The context gets pointers to members of this object, so it must not be used after them.
        m_context.installCollationCompareFunctor(&m_collation);
        m_context.installFormatNumberFunctor(&m_numberFormat);
    }

    void run(const CompiledStylesheet& stylesheet, SourceDocument& page)
    {
        if (m_settings.traced)
            enableTraceListener(stylesheet);
        // The engine evaluates each value as an XPath expression, so plain text must bring its own
        // quotes: 'red' is a string, red selects child elements.
        for (const Parameter& parameter : m_settings.parameters)
            m_parts.engine.setStylesheetParam(toXalan(parameter.name, m_budget),
                                              toXalan(parameter.expression, m_budget));
        m_documents.setPage(page.url(), page.tree());
        m_context.setStylesheetRoot(&stylesheet.getRoot());

        const xalanc::XSLTInputSource input(&page.tree(), m_budget);
        xalanc::XSLTResultTarget target(&m_output.writer(), m_budget);
        m_result.failure = attempt(m_budget, m_settings.cpuTime, [&] {
            // When the barrier returns false, no destructor inside the inner lambda has run. That
            // lambda therefore owns nothing and just refers to objects out here.
            if (!runBehindFaultBarrier([&] { m_parts.engine.process(input, target, m_context); })) {
                m_context.host().debugMessage(kLibraryFaultText, /* important */ true);
                // Thrown outside the barrier, where unwinding works as usual, so a library fault
                // ends like any other failure.
                throw Failure{kLibraryFaultText};
            }
            // Inside the attempt, so that an error in writing the last of the output also counts
            // as a failure.
            m_output.writer().flush();
        });
    }

private:
    void enableTraceListener(const CompiledStylesheet& stylesheet)
    {
        // The writer comes first because the listener, the engine's diagnostics and the profile
        // all write to it. It is also declared before the listener, and so destroyed after it.
        xalanc::PrintWriter& writer =
            m_trace.emplace(m_result.trace, toUtf16(stylesheet.encoding()), m_budget).writer();
        m_traceListener.emplace(m_context, writer, m_budget, /* templates */ true, /* elements */ true,
                                /* generation */ false, /* selections */ true);
        m_parts.engine.addTraceListener(&*m_traceListener);
        m_parts.engine.setDiagnosticsOutput(&writer);
        m_context.profileTo(writer);
    }

    const TransformSettings& m_settings;
    TransformResult& m_result;
    // Stands before the members that are built on it, so that it is destroyed after them.
    Budget m_budget;
    BufferWriter m_output;
    std::optional<BufferWriter> m_trace;
    std::optional<xalanc::TraceListenerDefault> m_traceListener;
    Collation m_collation{m_budget};
    NumberFormat m_numberFormat;
    // The engine's state goes with the budget: after a deep recursion its destructors would take quadratic time.
    EngineParts& m_parts = m_budget.make<EngineParts>(m_budget);
    DocumentLoader m_documents;
    ExecutionContext& m_context;
};

} // namespace

TransformResult transform(const CompiledStylesheet& stylesheet, SourceDocument& page, TransformHost& host,
                          const TransformSettings& settings)
{
    TransformResult result;
    // The temporary is gone at the end of this statement, so no writer refers to `result.output`
    // when it is cleared below.
    Transformation(host, settings, result).run(stylesheet, page);
    // Part of the output may have been written before the failure. The trace is kept.
    if (result.failure)
        result.output.clear();
    return result;
}

} // namespace xslt
