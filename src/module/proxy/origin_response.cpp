#include "module/proxy/origin_response.h"

#include "module/module_log.h"
#include "module/proxy/proxy_error.h"
#include "req_manager/http/http_status.h"
#include "req_manager/http/rfc1123.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

namespace {

constexpr std::string_view MOD_FRAG_VERSION = "mod_frag 5.3.1.0 for ESI 5.3 build date: Apr 29 2008";

constexpr std::string_view kDateHeaders[] = {"Date", "Last-Modified", "Expires"};

constexpr std::size_t kLongestStatusLine = 8191;
constexpr std::size_t kLongestHeaderBlock = 256 * 1024;
constexpr std::size_t kLongestChunkLine = 8192;
/// A length that an origin merely declares reserves no more than this.
constexpr std::size_t kLargestReservation = 1 << 20;
/// How long an origin that has sent all it declared may take to close, or to contradict itself.
constexpr std::chrono::milliseconds kLinger{100};

ProxyError readError()
{
    return {HttpStatus::BadGateway, "Error reading from remote server"};
}

ProxyError unreadableFirstLine(std::string_view path)
{
    return {HttpStatus::BadRequest, readError().message,
            formatText("ap_bgets() - proxy receive - Error reading from remote server %.*s (length -1)",
                       FORMAT_VIEW(path))};
}

bool looksLikeStatusLine(std::string_view line)
{
    constexpr std::string_view kMask = "HTTP/#.# ###";
    return std::ranges::equal(kMask, line.substr(0, kMask.size()),
                              [](char wanted, char c) { return wanted == '#' ? ascii::isDigit(c) : c == wanted; });
}

std::optional<std::size_t> contentLengthOf(const HeaderTable& headers)
{
    const auto values = headers.getAll("Content-Length");
    const bool unanimous =
        !values.empty() && std::ranges::adjacent_find(values, std::ranges::not_equal_to()) == values.end();
    return unanimous ? ascii::parseDigits<std::size_t>(values.front()) : std::nullopt;
}

/// Rewrites the two obsolete forms of a date; any other text stays.
void ap_proxy_date_canon(std::string& date)
{
    const bool hasUsualForm = date.find(',') == std::string_view("Sun").size() && date.find('-') == date.npos;
    if (hasUsualForm)
        return;
    for (const char* form : {"%A, %d-%b-%y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"}) {
        std::tm fields{};
        if (const char* end = strptime(date.c_str(), form, &fields); end && *end == '\0') {
            date = tsi_mkrfc1123(timegm(&fields));
            return;
        }
    }
}

} // namespace

OriginResponse::OriginResponse(std::unique_ptr<OriginStream> stream, std::chrono::milliseconds timeout,
                               const OriginRequest& request)
    : m_timeout(timeout)
    , m_input(std::move(stream))
{
    constexpr int kLowestStatus = 100;
    const auto deadline = nextDeadline();
    do {
        m_head = {};
        if (readStatusLine(request.path(), deadline))
            readHeaders(deadline);
        if (m_head.status < kLowestStatus)
            throw readError();
    } while (m_head.status < HttpStatus::Ok);

    decideFraming(request.isHead());
    if (!m_version.empty())
        adjustHeaders();
}

OriginResponse::~OriginResponse()
{
    if (m_logged)
        esi_logPiece("\n\n");
}

void OriginResponse::copyToLog(const char* title)
{
    m_logged = true;
    esi_logHead(title, m_head.text());
}

bool OriginResponse::readStatusLine(std::string_view path, Clock::time_point deadline)
{
    const auto line = m_input.readLine(kLongestStatusLine, deadline);
    if (!line)
        throw unreadableFirstLine(path);
    if (line->empty())
        throw ProxyError{HttpStatus::BadRequest, "Document contains no data"};
    if (!looksLikeStatusLine(*line)) {
        m_version.clear();
        m_input.unreadLine();
        return false;
    }
    m_version = splitAtFirst(*splitAtFirst(*line, '/').after, ' ').before;
    if (!m_version.starts_with('1') || !line->ends_with('\n'))
        throw ProxyError{HttpStatus::BadRequest, "", "proxy: Bad status line returned by remote server"};
    m_head.setStatusLine(*line);
    return true;
}

void OriginResponse::readHeaders(Clock::time_point deadline)
{
    m_malformed = false;
    std::size_t allowance = kLongestHeaderBlock;
    for (std::string_view line; !(line = readWholeLine(allowance, deadline)).empty();)
        m_malformed |= !m_head.headers.addLine(line);
    if (m_malformed)
        m_head.headers = {};
}

std::string_view OriginResponse::readWholeLine(std::size_t& allowance, Clock::time_point deadline)
{
    const auto line = m_input.readLine(allowance, deadline);
    if (!line || !line->ends_with('\n'))
        throw readError();
    allowance -= line->size();
    return ascii::trimRight(*line, "\r\n");
}

void OriginResponse::decideFraming(bool answersHead)
{
    HeaderTable& headers = m_head.headers;
    for (const std::string_view coding : headers.getAll("Transfer-Encoding")) {
        if (ascii::equalsIgnoreCase(coding, "chunked"))
            m_framing = Framing::Chunked;
        else if (!ascii::equalsIgnoreCase(coding, "identity"))
            throw readError();
    }
    headers.remove("Transfer-Encoding");
    if (m_framing == Framing::Chunked)
        headers.remove("Content-Length");
    m_declaredLength = contentLengthOf(headers);
    if (answersHead || !m_head.allowsBody())
        m_framing = Framing::NoMoreBody;
}

void OriginResponse::adjustHeaders()
{
    m_head.headers.clearConnectionTokens();
    m_head.headers.add("ZRS-Version", MOD_FRAG_VERSION);
    for (auto& field : m_head.headers) {
        if (ascii::isAmongIgnoreCase(field.name, kDateHeaders))
            ap_proxy_date_canon(field.value);
    }
}

std::string_view OriginResponse::readBody()
{
    if (!m_declaredLength || m_framing == Framing::NoMoreBody)
        return readPiece();
    if (m_bodyBytesRead >= *m_declaredLength)
        return {};
    const std::size_t missing = *m_declaredLength - m_bodyBytesRead;
    const std::string_view piece = readPiece();
    if (piece.empty())
        throw readError();
    return piece.substr(0, missing);
}

std::string OriginResponse::record(std::size_t limit)
{
    std::string text = m_head.text();
    text.reserve(text.size() + std::min(m_declaredLength.value_or(0), kLargestReservation));
    for (std::string_view piece; !(piece = readPiece()).empty();) {
        if (m_bodyBytesRead > limit)
            throw ProxyError{HttpStatus::BadGateway, "Document is too large"};
        text += piece;
    }
    return text;
}

std::string_view OriginResponse::readPiece()
{
    if (m_framing == Framing::NoMoreBody)
        return {};
    const std::string_view piece = m_framing == Framing::Chunked ? readChunked() : readUntilClose();
    if (piece.empty())
        m_framing = Framing::NoMoreBody;
    m_bodyBytesRead += piece.size();
    if (m_logged)
        esi_logPiece(piece);
    return piece;
}

std::string_view OriginResponse::readUntilClose()
{
    const bool complete = m_declaredLength && m_bodyBytesRead >= *m_declaredLength;
    const auto piece = m_input.readPiece(std::string_view::npos, complete ? Clock::now() + kLinger : nextDeadline());
    if (!piece && !complete)
        throw readError();
    return piece.value_or("");
}

std::string_view OriginResponse::readChunked()
{
    if (m_leftOfChunk == 0 && (m_leftOfChunk = readChunkSize()) == 0)
        return {};
    const auto piece = m_input.readPiece(m_leftOfChunk, nextDeadline());
    if (!piece || piece->empty())
        throw readError();
    m_leftOfChunk -= piece->size();
    return *piece;
}

std::size_t OriginResponse::readChunkSize()
{
    const auto deadline = nextDeadline();
    std::size_t allowance = kLongestChunkLine;
    const bool followsAChunk = m_bodyBytesRead > 0;
    if (followsAChunk && !readWholeLine(allowance, deadline).empty())
        throw readError();
    const std::string_view digits = ascii::trim(splitAtFirst(readWholeLine(allowance, deadline), ';').before);
    const auto size = ascii::parseDigits<std::size_t>(digits, 16);
    if (!size)
        throw readError();
    return *size;
}
