// How a document is made ready for its processor: decoded, checked against its length, and given its variables.

#include "pyemul/dlist.h"
#include "pyemul/dstring.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/factory/processor_factory.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/request_manager.h"
#include "req_manager/steps/body_charset.h"
#include "req_manager/variables/default_env_variables.h"
#include "req_manager/variables/tsi_name_space.h"
#include "req_manager/variables/variable_listing.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

#include <algorithm>

bool RequestManager::startPage(std::unique_ptr<RequestManager> processor, ThreadState& state, ProcessorChain chain,
                               std::unique_ptr<BufferStack> body, std::optional<std::string> entity)
{
    const processorType type = chain.front();
    const int32_t bodyLength = body ? body->length() : 0;
    processor->init(nullptr, state, hasOwnPageClass(type) ? TransType::NewProcessor : TransType::HealthCheck);
    recordProcType(processor->m_features, type);
    processor->m_progress.chain = std::move(chain);
    processor->m_debug.setDebugSettings(state.m_reqHeaders->getValue(HeaderId::Debug));
    processor->m_include.entity = std::move(entity);
    processor->m_output = std::move(body);
    if (!processor->decodeBuffer())
        return false;

    RequestManager& root = *(state.m_requestManager = processor.release());
    const HttpHeaders* response = root.responseHeaders();
    if (getMetadata(Metadata::SetCookiePassthrough) == 1 && !isHealthCheck(type) && response
        && response->hasSetCookie())
        root.requestHeaders()->transferRespCookies(*response, root.checkSSLRequest());
    root.setEnvVars();
    root.m_progress.readError = response && !root.checkResponse(bodyLength);
    root.processRequest();
    return true;
}

bool RequestManager::decodeBuffer()
{
    if (!m_output || !isMetadataOn(Metadata::EnableI18nFeatures))
        return true;
    const std::string charset = detectCharset(responseHeaders()->getValue(HeaderId::ContentType), m_place.state);
    if (charset.empty())
        return true;

    request_messages::encodingDetected(m_debug, charset);
    if (!convertToUtf8(*m_output, charset)) {
        DEBUG_DETAIL(REQMANAGER, "processTSI() ERROR returned from i18n transcoder. calling exit chain on %p \n",
                     m_place.state);
        return false;
    }
    if (m_output->empty())
        DEBUG_DETAIL(REQMANAGER, "processTSI() WARNING: Using i18n Zero-length string - pState = %p\n", m_place.state);
    DEBUG_DETAIL(REQMANAGER, "processTSI() Using i18n: pState = %p sCharset = %s\n", m_place.state, charset.c_str());
    m_features.set(Feature::Transcoded);
    m_charset = charset;
    return true;
}

bool RequestManager::checkResponse(int32_t bodyLength)
{
    if (!HttpStatus::isFinal(responseHeaders()->getCode())) {
        setStatus(HttpStatus::BadGateway);
        return false;
    }
    return requestHeaders()->getMethod() == HttpMethod::Head || checkContentLength(bodyLength);
}

bool RequestManager::checkContentLength(int32_t length)
{
    if (const auto announced = responseHeaders()->getContentLength(); announced && *announced != length) {
        DEBUG_WARNING(REQMANAGER,
                      "RequestManager.checkContentLength failed. Request=%s. HDR_CONTENT_LENGTH = %lld  Content = %d ",
                      name().c_str(), static_cast<long long>(*announced), m_output->length());
        setStatus(HttpStatus::BadGateway);
        return false;
    }
    if (!checkFileSizeLimit(length)) {
        setStatus(HttpStatus::InternalServerError);
        return false;
    }
    return true;
}

void RequestManager::setEnvVars()
{
    m_features.set(m_include.entity ? Feature::RequestWithBody : Feature::RequestWithoutBody);

    std::optional<BufferStack> posted;
    if (m_include.entity && !isMetadataOn(Metadata::DisablePostContent) && requestHeaders()->has(HeaderId::ContentType))
        posted.emplace(*m_include.entity);
    m_nameSpace->populateEnvDict(requestHeaders(), responseHeaders(), icap(), posted ? &*posted : nullptr);

    moveHdrsToRoot(responseHeaders());
    if (isMetadataOn(Metadata::ComputeDownstreamTtl))
        adjustRootRespTTL();
}

void RequestManager::moveHdrsToRoot(HttpHeaders* headers)
{
    HttpHeaders* page = getRootParentHttpRespHeaders();
    if (page && headers && page != headers)
        page->addChildHdrs(*headers);
}

void RequestManager::adjustRootRespTTL()
{
    constexpr int32_t kLowestTtl = -1;
    icapInfo* page = getRootParent().icap();
    if (page && icap() && icap()->downstreamTtl >= kLowestTtl)
        page->downstreamTtl = std::min(page->downstreamTtl, icap()->downstreamTtl);
}

std::string RequestManager::getEnvVars(bool withDefaults) const
{
    std::string listing;
    if (!m_nameSpace)
        return listing;

    const auto list = [&](std::string_view variable) {
        return listVariable(listing, variable, m_nameSpace->lookup(variable).get());
    };
    if (withDefaults)
        std::ranges::for_each(defaultEnvVariables, list);
    if (const Ref<DList> names = m_nameSpace->getEnvVarNames(withDefaults)) {
        for (const Ref<DObject>& variable : names->items()) {
            if (!TsiDebug::IsDefaultEnv(textOf(variable.get())) && !list(textOf(variable.get())))
                break;
        }
    }
    return listing;
}
