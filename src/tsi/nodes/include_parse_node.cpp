#include "tsi/nodes/include_parse_node.h"

#include "markup/messages.h"
#include "pyemul/ddict.h"
#include "req_manager/url/uri_parser.h"
#include "req_manager/variables/tsi_name_space.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/tsi_processor.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"

namespace OldTSI {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

IncludeParseNode::IncludeParseNode(int line, Expression url, IncludeAttributes attributes, Subtree<ParseNode> params,
                                   Purpose purpose)
    : ConcreteNode(NodeType::Include, line)
    , m_url(std::move(url))
    , m_attributes(std::move(attributes))
    , m_params(std::move(params))
    , m_purpose(purpose)
{
}

IncludeParseNode::IncludeParseNode(const IncludeParseNode& other)
    : ConcreteNode(other)
    , IncludeContext()
    , m_url(other.m_url)
    , m_attributes(other.m_attributes)
    , m_params(other.m_params)
    , m_purpose(other.m_purpose)
{
}

IncludeParseNode::~IncludeParseNode() = default;

ProcessResult IncludeParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    page.countInclude();
    // The fragment sees the variables as they are now, and what the attributes set does not reach the page.
    const std::shared_ptr<TsiNameSpace> scope = ns.clone();
    Include include;
    include.scope = scope;
    if (evaluateAttributes(include, *scope, page) && resolveUrl(include, *scope, page)
        && (!m_params || m_params->process(*scope, page) == ProcessResult::Done))
        fire(std::move(include), page);
    else
        failBeforeFetch(include.chain, page);
    return ProcessResult::Done;
}

bool IncludeParseNode::evaluateAttributes(Include& include, TsiNameSpace& ns, TSIProcessor& page)
{
    bool valid = true;
    const auto refuse = [&](const char* message) {
        page.debug().addMsg(Eval, Error, message, line());
        valid = false;
    };

    include.chain = getFirstProcType(ns, page);
    include.stylesheet = getFirstStylesheet(ns, page);
    if (!processHeaders(include.headers, ns, page))
        refuse(markup::Message::kBadHeaderCommand);
    include.method = getFirstMethod(ns, page);
    if (include.method == HttpMethod::Post)
        include.entity = getFirstEntity(ns, page);

    if (include.chain.front() == INVALID_PROCESSOR)
        refuse(markup::Message::kUnknownProcessing);
    if (include.method == HttpMethod::Unknown)
        refuse(markup::Message::kInvalidMethod);
    if (include.method == HttpMethod::Post && !include.entity)
        refuse(markup::Message::kBadEntity);
    return valid;
}

bool IncludeParseNode::processHeaders(HeaderList& headers, TsiNameSpace& ns, TSIProcessor& page)
{
    for (IncludeAttributes::Header& header : m_attributes.headers) {
        if (header.text->evaluate(ns, page) != ProcessResult::Done)
            return false;
        if (const Ref<DString> text = header.text->serializedText())
            headers.push_back({header.command, std::string(text->view())});
    }
    return true;
}

ProcessorChain IncludeParseNode::getFirstProcType(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!m_attributes.processing)
        return {};
    const Ref<DString> names = m_attributes.processing->evaluateToText(ns, page);
    if (textOf(names.get()).empty())
        return ProcessorChain(INVALID_PROCESSOR);
    ProcessorChain chain;
    getProcessorList(names->view(), chain, IVcxFilter::GetEsiIncludeVcxFilter());
    return chain;
}

std::string IncludeParseNode::getFirstStylesheet(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!m_attributes.stylesheet)
        return {};
    return std::string(textOf(m_attributes.stylesheet->evaluateToText(ns, page).get()));
}

HttpMethod IncludeParseNode::getFirstMethod(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!m_attributes.method)
        return HttpMethod::Get;
    return includeMethodNamed(textOf(m_attributes.method->evaluateToText(ns, page).get()));
}

std::optional<std::string> IncludeParseNode::getFirstEntity(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!m_attributes.entity)
        return std::string();
    const Ref<DString> entity = m_attributes.entity->evaluateToText(ns, page);
    return entity ? std::optional<std::string>(entity->view()) : std::nullopt;
}

bool IncludeParseNode::resolveUrl(Include& include, TsiNameSpace& ns, TSIProcessor& page)
{
    Ref<DString> url = m_url->evaluateToText(ns, page);
    const bool isLiteral = m_url->getNodeType() == NodeType::Text;
    if (!url || (url->view().empty() && !isLiteral))
        return false;
    m_urlText = std::move(url);
    page.debug().addMsg(Eval, Info, markup::Message::kIncluding, line(), urlText());

    BufferStack text;
    text.append(m_urlText->view());
    UriParser uri(text, 0, 0, page.requestHeaders(), &page.debug());
    if (uri.isIncomplete() && !page.isRoot())
        uri.updateUri(page.include().host, page.include().path);
    include.setTarget(uri);
    include.https = uri.getScheme() == UriParser::Scheme::Https;
    return include.hasTarget();
}

void IncludeParseNode::fire(Include include, TSIProcessor& page)
{
    // The attributes may have been cut short.
    if (!page.mayContinue())
        return markFailed();

    include.context = this;
    include.ttl = m_attributes.ttl;
    include.maxwait = m_attributes.maxwait;
    include.noStore = m_attributes.noStore;
    include.failActionOff = areErrorsInternallyHandled();
    if (RequestManager* child = page.createChild(std::move(include))) {
        setNodeState(NodeStatus::IncludeFired);
        page.startChild(*child);
        return;
    }
    // A resource bound has failed the whole page; no enclosing attempt can help.
    markFailed();
    page.debug().addMsg(Eval, Error, markup::Message::kResourceBoundHit, line(), urlText(),
                        resourceBoundName(page.getRCBounds()));
    page.features().set(Feature::ResourceBoundHit);
}

void IncludeParseNode::failBeforeFetch(const ProcessorChain& chain, TSIProcessor& page)
{
    complete(nullptr, HttpStatus::InternalServerError, /* succeeded */ false);
    page.addCompletedNode(*this, m_status);
    if (!chain.empty() && chain.front() != INVALID_PROCESSOR)
        page.debug().addMsg(Eval, Info, markup::Message::kBadPathOrHost, line(), urlText());
}

void IncludeParseNode::complete(std::unique_ptr<BufferStack> output, int status, bool succeeded)
{
    m_output = std::move(output);
    m_status = status;
    setNodeState(NodeStatus::Complete);
    if (!succeeded)
        markFailed();
}

void IncludeParseNode::serialize(OutputWriter& out)
{
    if (m_attributes.maxwait == 0)
        out.write(BufferStack());
    else if (hasFailed() && out.isDebugging())
        debugSerialize(out);
    else if (m_output)
        out.take(*m_output);
}

void IncludeParseNode::debugSerialize(OutputWriter& out)
{
    if (m_output && (m_status == HttpStatus::Ok || m_status == HttpStatus::InternalServerError))
        out.take(*m_output);
}

void IncludeParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  IncludeParseNode\n", level);
    ParseNode::print(level);
}

} // namespace OldTSI
