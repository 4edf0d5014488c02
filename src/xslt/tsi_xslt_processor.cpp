#include "xslt/tsi_xslt_processor.h"

#include "pyemul/values.h"
#include "req_manager/factory/processor_factory.h"
#include "req_manager/fetch/fetch_processor.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "xslt/documents/tsi_xml_root_doc.h"
#include "xslt/messages.h"

using Type = TsiXDocument::Type;

namespace {

// For a limit that metadata sets to 0 or less.
constexpr int32_t kFallbackIncludeLimit = 15;
constexpr int32_t kFallbackTotalFileSizeLimit = 200000;
constexpr int32_t kFallbackRecursionLimit = 10;
constexpr int32_t kFallbackOutputLimit = 250000;
constexpr int32_t kFallbackStackDepthLimit = 1000;

} // namespace

TSIXSLTProcessor::TSIXSLTProcessor() = default;
TSIXSLTProcessor::~TSIXSLTProcessor() = default;

void TSIXSLTProcessor::childInit()
{
    if (!isRoot() && parent()->getProcType() == XSLT_PROCESSOR && daisyChainCount() == 0)
        m_rootDoc = includeContext<TsiXDocument>();
}

void TSIXSLTProcessor::processRequest()
{
    if (!m_rootDoc) {
        m_page = std::make_unique<TsiXMLRootDoc>();
        m_rootDoc = m_page.get();
    }
    m_rootDoc->setOwner(*this);
    scanXSLT();
}

void TSIXSLTProcessor::startEmbeddedChild(TsiXDocument& document, std::string_view href)
{
    auto& child = static_cast<TSIXSLTProcessor&>(adoptChild(std::make_unique<TSIXSLTProcessor>(), XSLT_PROCESSOR));
    child.m_rootDoc = &document;
    document.setOwner(child);
    child.setOutput(BufferStack::NewBufferStack());
    initTsiDebug(child.debug());
    child.writeParseDiagInfo(href);
    DEBUG_VERBOSE(TSIXSLTPROCESSOR,
                  "TsiXMLRootDoc::extractStylesheet - Creating XSLTProcessor for embedded stylesheet RM - %p "
                  "ThreadState = %p \n",
                  &child, &child.threadState());
    child.continueWith<&TSIXSLTProcessor::fireIncludes>();
}

void TSIXSLTProcessor::scanXSLT()
{
    if (hasReadError()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TSIXSLTProcessor::scanXSLT(%s) failed on response  read\n", name().c_str());
        failRequest();
    } else if (takeParentFailure()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::parseContent -  Error in parent - Stopped parsing\n");
        writeParseDiagInfo();
    } else if (cameWithoutBody()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TSIXSLTProcessor::scanXSLT(%s) has nothing to transform\n", name().c_str());
    } else if (!lookupContent()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::parseContent Failed to parse the XML file \n");
        writeParseDiagInfo();
        failRequest();
    } else if (m_rootDoc->getType() == Type::Dtd) {
        writeParseDiagInfo();
    } else if (m_rootDoc->getType() != Type::Loaded) {
        return continueWith<&TSIXSLTProcessor::fireIncludes>();
    }
    queueNotifyParent();
}

/// A page that HTTP says has no body is not malformed XML.
bool TSIXSLTProcessor::cameWithoutBody() const
{
    if (!isRoot() || !output()->empty())
        return false;
    const int originStatus = responseHeaders()->getCode();
    return requestHeaders()->getMethod() == HttpMethod::Head || originStatus == HttpStatus::NoContent
        || originStatus == HttpStatus::NotModified;
}

bool TSIXSLTProcessor::takeParentFailure()
{
    if (isRoot() || parent()->status() == HttpStatus::Ok)
        return false;
    setStatus(parent()->status());
    return true;
}

bool TSIXSLTProcessor::lookupContent()
{
    return m_rootDoc->takeFromCache() || parseContent();
}

bool TSIXSLTProcessor::parseContent()
{
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TSIXSLTProcessor::parseContent - Read in %d bytes\n", output()->length());
    if (m_page)
        writeEnvVarsDebug();
    return m_rootDoc->parseXML(*output());
}

void TSIXSLTProcessor::fireIncludes()
{
    if (takeParentFailure()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::fireIncludes -Error in parent - Stopped processing\n");
    } else {
        m_rootDoc->fireIncludes();
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::fireIncludes -Created %zu children\n", pendingChildren());
    }

    if (pendingChildren() == 0) {
        if (status() == HttpStatus::Ok)
            m_rootDoc->includesDone();
        queueNotifyParent();
    }
    writeParseDiagInfo();
    if (isDebugging())
        getRootParent().setStatus(HttpStatus::Ok);
}

void TSIXSLTProcessor::handleChildNotification(RequestManager& child)
{
    if (child.status() != HttpStatus::Ok)
        setStatus(child.status());
    if (isSynchronous())
        return handleChildNotificationSync(child);

    takeDebugOutput(child);
    if (pendingChildren() > 0)
        return;
    if (status() == HttpStatus::Ok)
        return childrenDone();
    showDebuggedPage();
    queueNotifyParent();
}

/// The end of a `document()` fetch. The transformation goes on, whatever has become of it.
void TSIXSLTProcessor::handleChildNotificationSync(RequestManager& child)
{
    if (isStillFetch(child) && child.debug().isDebugging())
        xslt::messages::kLoadFailed.addTo(debug());
    showDebuggedPage();
}

void TSIXSLTProcessor::childrenDone()
{
    if (m_rootDoc->isSuspended())
        return continueWith<&TSIXSLTProcessor::continueParsing>();
    if (m_page)
        return continueWith<&TSIXSLTProcessor::xslTransform>();
    m_rootDoc->includesDone();
    appendDebugBlock({.syntax = true, .eval = true});
    queueNotifyParent();
}

void TSIXSLTProcessor::continueParsing()
{
    if (m_rootDoc->continueParsing())
        return continueWith<&TSIXSLTProcessor::fireIncludes>();
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::continueParsing Failed to parse the XML file \n");
    appendDebugBlock({.syntax = true, .eval = true});
    failRequest();
    queueNotifyParent();
}

void TSIXSLTProcessor::xslTransform()
{
    m_page->prepareTransform();
    if (m_page->needsSyncTransform()) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR,
                      "extXSLTransform: Need to finish this transform on a sync queue, moving it now.\n");
        return continueOnSyncWorker<&TSIXSLTProcessor::syncXSLTransform>();
    }
    m_page->transform();
    endTransform();
}

void TSIXSLTProcessor::syncXSLTransform()
{
    m_page->transform();
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "XSLTProcessor::xslTransform(): before pMainTF->qEntryPut pState = %p \n",
                  &threadState());
    continueWith<&TSIXSLTProcessor::endTransform>();
}

void TSIXSLTProcessor::endTransform()
{
    if (!m_page->finishTransform())
        failRequest();
    showDebuggedPage();
    queueNotifyParent();
}

void TSIXSLTProcessor::failRequest()
{
    if (isRoot() && isDebugging())
        keepDebugOutput();
    else
        setStatus(HttpStatus::InternalServerError);
}

/// Any other status would have the error page replace the debugging blocks.
void TSIXSLTProcessor::showDebuggedPage()
{
    if (isRoot() && isDebugging())
        setStatus(HttpStatus::Ok);
}

std::string TSIXSLTProcessor::getEnvVar(std::string_view variable, std::optional<std::string_view> key) const
{
    const bool ofRoot = usingOldESIProcessor() || isMetadataOn(Metadata::RollbackXsltUseRootEnvNamespace);
    const TsiNameSpace& scope = ofRoot ? *getRootParent().nameSpace() : *nameSpace();
    const Ref<DObject> value = scope.lookup(variable, key, /* withUser */ false, /* withParents */ !ofRoot);
    return std::string(textOf(DObject::staticStr(value.get()).get()));
}

bool TSIXSLTProcessor::setHttpRespHeader(HeaderId id, std::string_view value)
{
    HttpHeaders* response = getRootParentHttpRespHeaders();
    if (response)
        response->insert(id, value);
    return response != nullptr;
}

void TSIXSLTProcessor::debugTsis(const char* text, bool important)
{
    if (important)
        DEBUG_TRACE(TSIXSLTPROCESSOR, "%s\n", text);
    else
        DEBUG_DETAIL(TSIXSLTPROCESSOR, "%s\n", text);
}

int32_t TSIXSLTProcessor::getIncludeLimit() const
{
    return setRSLimits(Metadata::XsltIncludeLimit, kFallbackIncludeLimit);
}

int32_t TSIXSLTProcessor::getTotalFileSizeLimit() const
{
    return setRSLimits(Metadata::XsltTotalFileSizeLimit, kFallbackTotalFileSizeLimit);
}

int32_t TSIXSLTProcessor::getRecursionLimit() const
{
    return setRSLimits(Metadata::XsltRecursionLimit, kFallbackRecursionLimit);
}

int32_t TSIXSLTProcessor::getOutputLimit() const
{
    return setRSLimits(Metadata::XsltOutputLimit, kFallbackOutputLimit);
}

int32_t TSIXSLTProcessor::getStackDepthLimit() const
{
    return setRSLimits(Metadata::XsltStackDepthLimit, kFallbackStackDepthLimit);
}

int32_t TSIXSLTProcessor::getPerRequestOverhead() const
{
    return getMetadata(Metadata::XsltPerRequestOverhead);
}

int32_t TSIXSLTProcessor::getPerByteOverhead() const
{
    return getMetadata(Metadata::XsltPerByteOverhead);
}

int32_t TSIXSLTProcessor::getFlitloadMultiplier() const
{
    return getMetadata(Metadata::XsltFlitloadPercent);
}

std::chrono::milliseconds TSIXSLTProcessor::getCpuTimeLeft() const
{
    return std::chrono::milliseconds(getMetadata(Metadata::MaxEsiTimeLimit)
                                     - threadState().getTotalTime(/* running */ true));
}
