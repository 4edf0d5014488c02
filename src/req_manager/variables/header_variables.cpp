// How a message's headers become environment variables.

#include "pyemul/values.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/url/rfc1738.h"
#include "req_manager/variables/pairs_variable.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

using Occurrences = HttpHeaders::Occurrences;

constexpr std::string_view kHeaderPrefix = "HTTP_";

DHeader::Decoder urlDecoder(bool legacyUrlCoding)
{
    return legacyUrlCoding ? tsi_rfc1738_unescape_noplus : tsi_rfc1738_unescape;
}

/// User-Agent gives HTTP_USER_AGENT.
Ref<DString> getEnvName(std::string_view headerName)
{
    std::string name(kHeaderPrefix);
    for (const char c : headerName)
        name += c == '-' ? '_' : ascii::toUpper(c);
    return DString::newDString(name);
}

/// A variable that is set more than once becomes the list of its values.
void addToDict(DDict& environment, DString* name, std::string_view text)
{
    environment.addItem(name, DString::newDString(text).get());
}

void addUnknownHeader(DDict& environment, std::string_view line)
{
    const auto [name, afterColon] = splitAtFirst(line, ':');
    const std::string_view value = ascii::trimLeft(afterColon.value_or(""));
    if (!value.empty())
        addToDict(environment, getEnvName(name).get(), value);
}

/// All occurrences, of this message and of earlier ones, share one header dictionary.
void addItems(DDict& environment, DString* name, const Occurrences& values, char separator,
              int (DHeader::*add)(std::string_view))
{
    if (!environment.getItem(name))
        environment.setItem(name, DHeader::newDHeader(separator).get());
    DObject* variable = environment.getItem(name);
    if (DHeader* items = variable ? variable->asDHeader() : nullptr) {
        for (const std::string& value : values)
            (items->*add)(value);
    }
}

void setUserAgent(DDict& environment, DString* name, std::string_view value)
{
    const Ref<DHeader> userAgent = DHeader::newDHeader(' ');
    userAgent->addUserAgent(value);
    if (userAgent->getSize() > 0)
        environment.setItem(name, userAgent.get());
}

/// The client chooses the name of a session variable, and must not replace a variable or a function ("_name") by it.
bool isReservedName(std::string_view name)
{
    return name.starts_with('_') || name.starts_with(kHeaderPrefix) || name == "POST" || name == "TRAFFIC_INFO"
        || TsiDebug::IsDefaultEnv(name);
}

void setSession(DDict& environment, std::string_view value, DHeader::Decoder decoder)
{
    const Ref<DHeader> session = DHeader::newDHeader(';', decoder);
    session->addPairsList(value);
    session->formSessionString();
    const DString* ownName = asDStringOrNull(session->getItemString("name"));
    const std::string_view name = ownName ? ownName->view() : "Default_name";
    if (!isReservedName(name))
        environment.setItemString(name, session.get());
}

void addHeaderVariables(DDict& environment, HeaderId id, const Occurrences& values, DHeader::Decoder decoder)
{
    const Ref<DString> name = getEnvName(headerField(id).name);
    switch (id) {
    case HeaderId::Accept:
    case HeaderId::AcceptCharset:
    case HeaderId::AcceptEncoding:
    case HeaderId::AcceptLanguage: return addItems(environment, name.get(), values, ',', &DHeader::addList);
    case HeaderId::Cookie: return addItems(environment, name.get(), values, ';', &DHeader::addPairsList);
    case HeaderId::UserAgent: return setUserAgent(environment, name.get(), values.front());
    case HeaderId::ContentLength:
    case HeaderId::TsisTimestamp:
    case HeaderId::Debug: return;
    case HeaderId::SessionInfo:
    case HeaderId::SessionInfoOverride:
        for (const std::string& value : values)
            setSession(environment, value, decoder);
        return;
    case HeaderId::Unknown:
        for (const std::string& line : values)
            addUnknownHeader(environment, line);
        return;
    default:
        for (const std::string& value : values)
            addToDict(environment, name.get(), value);
    }
}

} // namespace

void HttpHeaders::populatePyDict(DDict& environment) const
{
    if (!m_path.empty()) {
        environment.setItemString("REQUEST_PATH", DString::newDString(m_path).get());
        environment.setItemString("REQUEST_METHOD", DString::newDString(getMethodString()).get());
    }
    for (const HeaderId id : kAllHeaderIds) {
        const bool overridden = id == HeaderId::SessionInfo && has(HeaderId::SessionInfoOverride);
        if (id == HeaderId::ContentLength && m_contentLength)
            environment.setItemString("HTTP_CONTENT_LENGTH", DInt::newDInt(*m_contentLength).get());
        else if (has(id) && !overridden)
            addHeaderVariables(environment, id, retrieve(id), urlDecoder(m_legacyUrlCoding));
    }
}

void HttpHeaders::populateQSDict(DDict& environment) const
{
    if (!m_queryString.empty())
        environment.setItemString("QUERY_STRING", parseFormText(m_queryString, urlDecoder(m_legacyUrlCoding)).get());
}
