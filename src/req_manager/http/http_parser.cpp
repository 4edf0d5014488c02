#include "req_manager/http/http_parser.h"

#include "req_manager/http/header_line.h"
#include "req_manager/http/http_status.h"
#include "req_manager/url/authority.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kStatusLineStart = "HTTP/";

/// The length of the first line, the header lines and the empty line together; 0 when there is no empty line.
int measureHead(const BufferStack& message)
{
    char last = '\0';
    char beforeLast = '\0';
    for (BufferStack::Iterator at(message); !at.atEnd(); ++at) {
        if (*at == '\n' && (last == '\n' || (last == '\r' && beforeLast == '\n')))
            return at.offset() + 1;
        beforeLast = last;
        last = *at;
    }
    return 0;
}

bool isStatusLine(std::string_view line)
{
    return ascii::startsWithIgnoreCase(line, kStatusLineStart);
}

/// A CR ends whatever was being read, wherever in a line it stands.
std::string_view upToCr(std::string_view text)
{
    return splitAtFirst(text, '\r').before;
}

/// The method or header name that `line` begins with; empty when nothing in the line ends it.
std::string_view nameToken(std::string_view line)
{
    const auto end = std::ranges::find_if(line, [](char c) { return c == ':' || c == ' ' || c == '\t'; });
    return end == line.end() ? "" : std::string_view(line.begin(), end);
}

std::string_view takeDigits(std::string_view& text)
{
    const std::string_view digits(text.begin(), std::ranges::find_if_not(text, ascii::isDigit));
    text.remove_prefix(digits.size());
    return digits;
}

struct Version {
    float number = 0;
    uint32_t minor = 0;
    bool hasPoint = false;
};

/// Takes "major" or "major.minor" off the front of `text`.
Version takeVersion(std::string_view& text)
{
    Version version;
    for (const char digit : takeDigits(text))
        version.number = version.number * 10 + static_cast<float>(digit - '0');
    version.hasPoint = text.starts_with('.');
    if (!version.hasPoint)
        return version;

    text.remove_prefix(1);
    float divisor = 1;
    for (const char digit : takeDigits(text)) {
        divisor *= 10;
        version.number += static_cast<float>(digit - '0') / divisor;
        version.minor = version.minor * 10 + static_cast<uint32_t>(digit - '0');
    }
    return version;
}

/// A sign may only be '-'; a number too large for 32 bits saturates.
int32_t readContentLength(std::string_view value)
{
    const bool isNumber = !value.empty() && (value[0] == '-' || ascii::isDigit(value[0]));
    return isNumber ? ascii::parseInt32(value).value : 0;
}

} // namespace

HttpParser::HttpParser(std::unique_ptr<BufferStack> message, Options options)
    : m_message(message ? std::move(message) : std::make_unique<BufferStack>())
    , m_headers(std::make_unique<HttpHeaders>())
    , m_options(options)
{
    m_headers->setLegacyUrlCoding(options.legacyUrlCoding);
}

HttpParser::~HttpParser() = default;

void HttpParser::supply(std::unique_ptr<BufferStack> message)
{
    if (m_message->empty())
        m_message = std::move(message);
}

bool HttpParser::parse()
{
    DEBUG_DETAIL(HTTPPARSER, "HttpParser::parse() - pState = %p\n", m_options.job);
    const int headLength = measureHead(*m_message);
    if (headLength == 0 || m_message->length() < static_cast<int>(kStatusLineStart.size())) {
        logRanOutOfBytes();
        return false;
    }

    const BufferStack head(*m_message, 0, headLength);
    std::string scratch;
    const auto [firstLine, headerLines] = splitAtFirst(head.view(scratch), '\n');
    if (!parseFirstLine(firstLine))
        return false;
    for (const std::string_view line : Pieces(*headerLines, '\n'))
        parseHeader(line);
    buildUri();

    m_bodyOffset = headLength;
    m_headers->print();
    return true;
}

void HttpParser::logRanOutOfBytes() const
{
    if (m_message->strstr("\n") != BufferStack::kNotFound)
        DEBUG_DETAIL(HTTPPARSER, "httpParser::parseHeaders() - pState = %p - ran out ofBuffer, qForRead\n",
                     m_options.job);
    else
        DEBUG_DETAIL(HTTPPARSER, "httpParser::parseFirst%sLine - Ran out of Buffer, qForRead\n",
                     isStatusLine(m_message->toString()) ? "Response" : "Request");
}

void HttpParser::print() const
{
    DEBUG_VERBOSE(HTTPPARSER, "BufferStack is: \n");
    DEBUG_VERBOSE(HTTPPARSER, "nOffset = %d\n", m_bodyOffset);
    DEBUG_VERBOSE(HTTPPARSER, "fVersion = %f\n", m_headers->getVersion());
    DEBUG_VERBOSE(HTTPPARSER, "nMethod = %d\n", static_cast<int>(m_headers->getMethod()));
    DEBUG_VERBOSE(HTTPPARSER, "nUrlPathOffset = %zu\n", m_pathOffset);
    DEBUG_VERBOSE(HTTPPARSER, "nUrlPathEnd = %zu\n", m_targetEnd);
    DEBUG_VERBOSE(HTTPPARSER, "\n");
    m_headers->print();
}

std::unique_ptr<BufferStack> HttpParser::takeBody()
{
    if (m_bodyOffset > 0)
        m_message->remove(0, m_bodyOffset);
    else
        m_message->clear();
    return std::move(m_message);
}

bool HttpParser::parseFirstLine(std::string_view line)
{
    DEBUG_DETAIL(HTTPPARSER, "HttpParse::parseFirstLine() - pState = %p\n", m_options.job);
    DEBUG_DETAIL(HTTPPARSER, "HttpParse::parseFirst%sLine() - pState = %p, nOffset = 0, nLength = %d\n",
                 isStatusLine(line) ? "Response" : "Request", m_options.job, m_message->length());
    if (!isStatusLine(line))
        return parseFirstRequestLine(line);
    parseFirstResponseLine(upToCr(line.substr(kStatusLineStart.size())));
    return true;
}

bool HttpParser::parseFirstRequestLine(std::string_view line)
{
    if (line.find_first_of("/\r") == npos)
        return false;
    m_headers->setMethod(findRequestMethod(nameToken(line)));

    line = upToCr(line);
    Version version;
    if (const std::size_t slash = line.find('/'); slash != npos) {
        m_targetEnd = std::min(line.find_first_of(kLineBlanks, slash), line.size());
        const bool absolute = line.substr(0, slash).ends_with(':') && line.substr(slash).starts_with("//");
        m_pathOffset = absolute ? std::min(line.find_first_of("/?", slash + 2), m_targetEnd) : slash;
        parseTarget(line.substr(m_pathOffset, m_targetEnd - m_pathOffset));

        std::string_view versionText = splitAtFirst(line.substr(m_targetEnd), '/').after.value_or("");
        version = takeVersion(versionText);
    }
    m_headers->setVersion(version.number);
    m_headers->setMinorVersion(version.minor);
    return true;
}

/// `target` is the path and the query. An absolute URL may have no path.
void HttpParser::parseTarget(std::string_view target)
{
    const auto [path, query] = splitAtFirst(target, '?');
    m_headers->setPath(path.empty() ? "/" : path);
    m_headers->setQueryString(query.value_or(""));
}

/// `line` is what follows "HTTP/".
void HttpParser::parseFirstResponseLine(std::string_view line)
{
    const Version version = takeVersion(line);
    m_headers->setMethod(HttpMethod::None);
    m_headers->setVersion(version.number);
    if (!version.hasPoint || line.empty())
        return;

    // Any one byte may follow the version.
    line = ascii::trimLeft(line.substr(1), kLineBlanks);
    m_headers->setCode(ascii::parseInt32(takeDigits(line).substr(0, HttpStatus::kDigits)).value);
}

void HttpParser::parseHeader(std::string_view line)
{
    const std::string_view name = nameToken(line);
    const HeaderId id = extFindHeaderElement(name);
    const std::string_view value =
        upToCr(id == HeaderId::Unknown ? line : ascii::trimLeft(line.substr(name.size()), ": \t\r"));
    if (id == HeaderId::ContentLength)
        m_headers->addContentLength(readContentLength(value));
    m_headers->insert(id, value);
}

void HttpParser::buildUri()
{
    if (!m_headers->has(HeaderId::Host))
        return;
    std::string uri = schemePrefix(m_options.httpsUri);
    uri += m_headers->getValue(HeaderId::Host);
    uri += m_headers->getPath().empty() ? std::string_view("/") : m_headers->getPath();
    m_headers->setUri(std::move(uri));
}
