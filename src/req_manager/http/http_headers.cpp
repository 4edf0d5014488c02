#include "req_manager/http/http_headers.h"

#include "req_manager/http/header_line.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <algorithm>
#include <utility>

namespace {

constexpr HeaderId kHandedToRoot[] = {HeaderId::Location, HeaderId::SetCookie, HeaderId::WwwAuthenticate,
                                      HeaderId::RefetchContent};

bool keepsArrivalOrder(HeaderId id)
{
    return id == HeaderId::SetCookie || id == HeaderId::MdComponent || id == HeaderId::MdComponent3;
}

bool holdsSecret(HeaderId id)
{
    return id == HeaderId::Authorization || id == HeaderId::Cookie || id == HeaderId::SetCookie
        || id == HeaderId::Debug;
}

bool isCopied(HeaderId id, bool forAppServer)
{
    using enum VCX::HttpHeaderFieldAttrs::CopiedTo;
    const auto copiedTo = headerField(id).copiedTo;
    return copiedTo == All || copiedTo == (forAppServer ? AppServerOnly : AllButAppServer);
}

std::string_view nameOfLine(std::string_view line)
{
    return ascii::trimRight(splitAtFirst(line, ':').before);
}

void appendLine(std::string& text, HeaderId id, std::string_view value)
{
    if (id != HeaderId::Unknown)
        (text += headerField(id).name) += ": ";
    text += value;
}

} // namespace

void HttpHeaders::insert(HeaderId id, std::string_view value)
{
    if (value.empty() || id == HeaderId::EmptyLineLf || id == HeaderId::EmptyLineCrLf)
        return;
    Occurrences& values = slot(id);
    if (id == HeaderId::Location && !values.empty())
        return;
    if (id == HeaderId::ContentType)
        values.clear();
    values.insert(values.empty() || keepsArrivalOrder(id) ? values.end() : std::next(values.begin()), onOneLine(value));
}

void HttpHeaders::addHeader(std::string_view name, std::string_view value)
{
    if (!isHeaderName(name))
        return;
    const HeaderId id = extFindHeaderElement(name);
    if (id == HeaderId::Unknown)
        insert(id, std::string(name).append(": ").append(value));
    else
        insert(id, value);
}

std::string_view HttpHeaders::getValue(HeaderId id) const
{
    return has(id) ? retrieve(id).front() : std::string_view();
}

void HttpHeaders::setLocation(std::string_view url)
{
    if (url.empty())
        return;
    clearHeader(HeaderId::Location);
    insert(HeaderId::Location, url);
}

void HttpHeaders::takeLocation(HttpHeaders& child)
{
    if (child.has(HeaderId::Location))
        slot(HeaderId::Location) = std::move(child.slot(HeaderId::Location));
    child.clearHeader(HeaderId::Location);
}

void HttpHeaders::addChildHdrs(HttpHeaders& child)
{
    if (has(HeaderId::Location))
        child.clearHeader(HeaderId::Location);
    for (const HeaderId id : kHandedToRoot)
        slot(id).splice(slot(id).end(), child.slot(id));
}

std::string HttpHeaders::cloneHeaders(bool skipCacheControl, bool forAppServer, const LineFilter& keep) const
{
    constexpr std::size_t kUsualSize = 1000;
    std::string text;
    text.reserve(kUsualSize);
    for (const HeaderId id : kAllHeaderIds) {
        if (!has(id) || !isCopied(id, forAppServer) || (skipCacheControl && id == HeaderId::CacheControl))
            continue;
        for (const std::string& value : retrieve(id)) {
            if (keep && !keep(id, id == HeaderId::Unknown ? nameOfLine(value) : headerField(id).name))
                continue;
            appendLine(text, id, value);
            text += "\r\n";
        }
    }
    text += "\r\n";
    return text;
}

void HttpHeaders::print() const
{
    if (!debugEnabled(DebugSection::HTTPPARSER, DebugLevel::Verbose))
        return;
    DEBUG_VERBOSE(HTTPPARSER, "Method = %d\n", static_cast<int>(m_method));
    DEBUG_VERBOSE(HTTPPARSER, "Code = %d\n", m_code);
    DEBUG_VERBOSE(HTTPPARSER, "Version = %.2f\n", m_version);
    DEBUG_VERBOSE(HTTPPARSER, "MinorVersion = %u\n", m_minorVersion);
    DEBUG_VERBOSE(HTTPPARSER, "Path = %s\n", m_path.c_str());
    for (const HeaderId id : kAllHeaderIds) {
        for (const std::string& value : retrieve(id)) {
            std::string line;
            appendLine(line, id, holdsSecret(id) ? kMaskedSecret : std::string_view(value));
            DEBUG_VERBOSE(HTTPPARSER, "%s\n", line.c_str());
        }
    }
    DEBUG_VERBOSE(HTTPPARSER, "\n");
}

void HttpHeaders::addContentLength(int32_t length)
{
    if (m_contentLength.value_or(0) == 0)
        m_contentLength = length;
}

void HttpHeaders::setVersion(float version)
{
    m_version = version < 1.0F ? 0.9F : std::min(version, 1.1F);
}

std::vector<ParamValuePair> HttpHeaders::getQueryParameters() const
{
    std::vector<ParamValuePair> parameters;
    bool first = true;
    for (std::string_view segment : Pieces(m_queryString, '&')) {
        if (!std::exchange(first, false))
            segment = ascii::trimLeft(segment);
        if (segment.empty())
            continue;
        const auto [name, value] = splitAtFirst(segment, '=');
        const auto& added = parameters.emplace_back(ParamValuePair{std::string(name), std::string(value.value_or(""))});
        DEBUG_VERBOSE(HTTPPARSER, "Parsing query string. %s = %s\n", added.name.c_str(), added.value.c_str());
    }
    return parameters;
}
