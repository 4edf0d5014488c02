// include and eval.

#include "esi/evaluator/esi_processor.h"
#include "esi/parser/esi_parser.h"
#include "markup/messages.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "utils/text/ascii.h"

namespace VCX::ESI {
namespace {

using Phase = Context::Phase;

/// What a fragment is fetched over. Other schemes would be asked of their host over http.
bool isFetchable(const Url& url)
{
    return ascii::equalsIgnoreCase(url.scheme(), "http") || ascii::equalsIgnoreCase(url.scheme(), "https");
}

void setTarget(const Url& url, Include& include)
{
    include.host = url.hostAndPort();
    include.path = url.path();
    include.query = url.query().value_or("");
    include.https = ascii::equalsIgnoreCase(url.scheme(), "https");
}

} // namespace

ESIProcessor::Flow ESIProcessor::runInclude(const IncludeStatement& statement, ContextStack& stack)
{
    Context& frame = stack.top();
    std::optional<Fetch> fetch = describeFetch(statement, *frame.m_namespace);
    if (!fetch)
        return esithrow(stack);
    fetch->include.failActionOff = frame.m_exceptionsHandled;

    if (IncludeRequest* request = process_include(std::move(*fetch))) {
        request->contextStack = stack.copyExceptionalContextStack();
        request->outputStream = &frame.m_stream->insertChildStream();
    }
    return Flow::Done;
}

ESIProcessor::Flow ESIProcessor::runEval(const EvalStatement& eval, ContextStack& stack)
{
    if (!isMetadataOn(Metadata::EsiEnableEval))
        return esithrow_uncatchable(stack, "Eval statement not allowed in metadata");
    switch (stack.top().m_phase) {
    case Phase::Start: return eval.getBlockForm() ? Flow::Done : fetchEvalSource(*eval.getInclude(), stack);
    case Phase::AwaitingSource: return runEvalSource(stack);
    default: return Flow::Done;
    }
}

ESIProcessor::Flow ESIProcessor::fetchEvalSource(const IncludeStatement& statement, ContextStack& stack)
{
    NamespaceContext withoutPageVariables;
    std::optional<Fetch> fetch = describeFetch(statement, withoutPageVariables);
    if (!fetch)
        return esithrow(stack);

    if (IncludeRequest* request = process_include(std::move(*fetch))) {
        request->eval = true;
        request->outputStream = m_cutStreams.emplace_back(std::make_unique<OutputStream>()).get();
        stack.top().m_pendingInclude = request;
        stack.top().m_phase = Phase::AwaitingSource;
    }
    return isError() ? Flow::EndRun : Flow::Suspend;
}

ESIProcessor::Flow ESIProcessor::runEvalSource(ContextStack& stack)
{
    Context& frame = stack.top();
    const IncludeRequest& request = *std::exchange(frame.m_pendingInclude, nullptr);
    if (request.responseCode != HttpStatus::Ok)
        return esithrow(stack);

    auto root = parsePage(request.outputStream->finalize(), std::nullopt, getDebug()).root;
    if (!root)
        return Flow::Done;
    frame.m_phase = Phase::InBody;
    stack.push(addEvalParseTree(std::move(root)).getChildListHead()).m_namespace = &frame.m_namespace->outermost();
    return Flow::GoOn;
}

/// Evaluates the attributes. None when they give no http or https URL that is absolute or can be made so.
std::optional<ESIProcessor::Fetch> ESIProcessor::describeFetch(const IncludeStatement& statement,
                                                               NamespaceContext& scope)
{
    const IncludeOptions& options = statement.getOptions();
    const std::optional<std::string> target = evaluateToText(&statement.getUrl(), scope);
    const std::optional<std::string> procType = evaluateToText(options.procType, scope);
    const std::optional<std::string> method = evaluateToText(options.method, scope);
    std::optional<std::string> entity = evaluateToText(options.entity, scope);
    std::optional<std::string> stylesheet = evaluateToText(options.stylesheet, scope);
    if (!target)
        return std::nullopt;

    if (!m_url)
        m_url.emplace(m_rm.getIncUrl(/* withScheme */ true));
    Url url(*target);
    url.qualify(*m_url);
    if (!url.isAbsolute())
        return std::nullopt;
    if (!isFetchable(url)) {
        request_messages::invalidUrl(getDebug(), *target);
        return std::nullopt;
    }

    Include include;
    setTarget(url, include);
    include.method = method ? includeMethodNamed(*method) : HttpMethod::Get;
    if (include.method == HttpMethod::Post)
        include.entity = std::move(entity);
    include.ttl = options.ttl;
    include.maxwait = options.maxwait;
    include.noStore = options.noStore;
    include.stylesheet = std::move(stylesheet).value_or("");
    if (procType)
        getProcessorList(*procType, include.chain, IVcxFilter::GetEsiIncludeVcxFilter());
    addHeadersAndVariables(options, scope, include);
    return Fetch{url.as_string(), statement.getLineNo(), std::move(include)};
}

void ESIProcessor::addHeadersAndVariables(const IncludeOptions& options, NamespaceContext& scope, Include& include)
{
    for (const IncludeHeader& header : options.headers) {
        if (std::optional<std::string> value = evaluateToText(header.expression, scope))
            include.headers.push_back({header.command, std::move(*value)});
    }
    if (scope.seesVariables()) {
        std::shared_ptr<TsiNameSpace> variables = m_rm.nameSpace()->clone();
        scope.copyToDict(variables->userDict());
        include.scope = std::move(variables);
    }
    for (const AssignmentExpression& param : options.params)
        assign(param, scope);
}

/// Queues the child request, which runs only after this run has returned. Null, and the page has failed, when a
/// resource bound forbids one.
IncludeRequest* ESIProcessor::process_include(Fetch fetch)
{
    auto request = std::make_unique<IncludeRequest>();
    request->url = std::move(fetch.url);
    request->line = fetch.line;
    fetch.include.context = request.get();

    RequestManager* child = m_rm.createChild(std::move(fetch.include));
    if (!child) {
        setError("Failed to create request manager");
        getDebug().addMsg(Section::Eval, Severity::Error, markup::Message::kResourceBoundHit, request->line,
                          request->url.c_str(), resourceBoundName(m_rm.getRCBounds()));
        m_rm.features().set(Feature::ResourceBoundHit);
        return nullptr;
    }
    getDebug().addMsg(Section::Eval, Severity::Info, markup::Message::kIncluding, request->line, request->url.c_str());
    m_rm.startChild(*child);
    return m_includes.emplace_back(std::move(request)).get();
}

} // namespace VCX::ESI
