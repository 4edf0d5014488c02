#include "req_manager/fetch/fetch_text.h"

#include "req_manager/fetch/debug_header.h"
#include "req_manager/fetch/header_commands.h"
#include "req_manager/http/header_line.h"
#include "req_manager/http/http_headers.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"

namespace {

constexpr std::size_t kUsualSize = 512;

/// These describe the client's own exchange: with them a fragment would come cut, or never.
constexpr std::string_view kClientOnlyHeaders[] = {"Range", "If-Range", "Transfer-Encoding", "Expect"};

constexpr std::string_view kFailActionsOff[] = {
    "<forward:availability.fail-action><status>off</status></forward:availability.fail-action>",
    "<forward:availability.fail-action2><status>off</status></forward:availability.fail-action2>",
};

class FetchWriter {
public:
    FetchWriter(const Include& include, const FetchingPage& page)
        : m_include(include)
        , m_page(page)
        , m_commands(include.headers)
    {
        const std::string_view debugHeader = page.clientRequest.getValue(HeaderId::Debug);
        if (!debugHeader.empty() && debugHeader != hostDebugHeaderValue())
            m_clientDebugHeader = debugHeader;
    }

    std::string write() &&
    {
        m_text.reserve(kUsualSize);
        writeRequestLine();
        addHeader("Host", m_include.host);
        addHeader("Via", "4.0 tsi_server");
        addHeader("X-Ombrix-ClientIP", m_page.clientAddress);
        if (!m_clientDebugHeader.empty())
            addHeader("Cookie", "Ombrix-UnencDebug=" + std::string(m_clientDebugHeader));
        addCacheLines();
        addEntityLines();
        copyClientHeaders();
        m_text += m_page.extraLines;
        m_commands.appendAddedHeaders(m_text);
        insertFailActionMD();
        m_commands.insertIncludeHeaders(m_text);
        m_text += "\r\n";
        if (m_include.entity)
            m_text += *m_include.entity;
        return std::move(m_text);
    }

private:
    void writeRequestLine()
    {
        m_text.append(methodName(m_include.method)).append(" ");
        m_text += onRequestLine(m_include.path.empty() ? "/" : std::string_view(m_include.path));
        if (!m_include.query.empty())
            m_text += '?' + onRequestLine(m_include.query);
        m_text += " HTTP/1.0\r\n";
    }

    void addHeader(std::string_view name, std::string_view value)
    {
        if (!m_commands.removes(name))
            appendHeaderLine(m_text, name, value);
    }

    void addComponent(std::string_view element) { addHeader(headerField(HeaderId::MdComponent3).name, element); }

    void addCacheLines()
    {
        if (m_include.noStore != NoStore::NotGiven)
            addComponent(
                formatText("<cache:no-store>%s</cache:no-store>", m_include.noStore == NoStore::On ? "on" : "off"));
        if (m_include.ttl)
            addComponent("<cache:max-age>" + *m_include.ttl + "</cache:max-age>");
        if (m_include.noStore != NoStore::NotGiven || m_include.ttl)
            addHeader("X-OMBRIX-FORCE-K2K-AUTH", "On");
    }

    void addEntityLines()
    {
        if (m_include.method != HttpMethod::Post || !m_include.entity || m_include.entity->empty())
            return;
        addHeader("Content-length", std::to_string(m_include.entity->size()));
        addHeader("Content-type", kFormContentType);
    }

    void copyClientHeaders()
    {
        const auto passes = [this](HeaderId id, std::string_view name) {
            return isHeaderName(name) && !m_commands.removes(name)
                && !ascii::isAmongIgnoreCase(name, kClientOnlyHeaders)
                && (id != HeaderId::Debug || !m_clientDebugHeader.empty());
        };
        const std::string block =
            m_page.clientRequest.cloneHeaders(/* skipCacheControl */ false, /* forAppServer */ false, passes);
        m_text.append(block, 0, block.size() - std::string_view("\r\n").size());
    }

    void insertFailActionMD()
    {
        if (!m_include.failActionOff || !m_page.hostHasFailAction)
            return;
        for (const std::string_view element : kFailActionsOff)
            addComponent(element);
    }

    const Include& m_include;
    const FetchingPage& m_page;
    const HeaderCommands m_commands;
    std::string_view m_clientDebugHeader; ///< Empty also when the header is the host's.
    std::string m_text;
};

} // namespace

std::optional<std::string> writeFetchText(const Include& include, const FetchingPage& page)
{
    if (std::ranges::any_of(include.host, isBlankOrControl))
        return std::nullopt;
    return FetchWriter(include, page).write();
}
