#include "req_manager/fetch/header_commands.h"

#include "req_manager/http/header_line.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

using enum HeaderCommand::Command;

constexpr std::string_view kFramingHeaders[] = {"host", "content-length", "transfer-encoding", "connection"};

std::string modification(std::string_view element, std::string_view name, std::string_view more = {})
{
    std::string text = "<sitectl:modify-outgoing-request><";
    text.append(element).append("><status>on</status><name>").append(name).append("</name>").append(more);
    return text.append("</").append(element).append("></sitectl:modify-outgoing-request>");
}

} // namespace

HeaderCommands::HeaderCommands(const HeaderList& list)
{
    for (const HeaderCommand& entry : list) {
        Parsed parsed{entry.command, entry.value};
        if (entry.command != Remove) {
            const auto [name, value] = splitAtFirst(entry.value, ':');
            if (!value || value->empty())
                continue;
            parsed.name = name;
            parsed.value = *value;
        }
        parsed.key = ascii::lowered(ascii::trim(parsed.name, kLineBlanks));
        if (!isHeaderName(parsed.key) || std::ranges::count(kFramingHeaders, parsed.key) > 0)
            continue;
        if (entry.command != Append)
            m_lastRemoval[parsed.key] = m_commands.size();
        m_commands.push_back(std::move(parsed));
    }
}

bool HeaderCommands::removes(std::string_view name) const
{
    return !m_lastRemoval.empty() && m_lastRemoval.contains(ascii::lowered(name));
}

void HeaderCommands::appendAddedHeaders(std::string& text) const
{
    for (std::size_t index = 0; index < m_commands.size(); ++index) {
        const Parsed& entry = m_commands[index];
        const auto removal = m_lastRemoval.find(entry.key);
        if (entry.command != Remove && (removal == m_lastRemoval.end() || removal->second <= index))
            appendHeaderLine(text, ascii::trim(entry.name, kLineBlanks), ascii::trim(entry.value));
    }
}

void HeaderCommands::insertIncludeHeaders(std::string& text) const
{
    const std::string_view component = headerField(HeaderId::MdComponent3).name;
    for (const Parsed& entry : m_commands) {
        std::string line;
        if (entry.command != Remove) {
            appendHeaderLine(text, component, "");
            line = modification("add-header", entry.name, "<value>" + std::string(entry.value) + "</value>");
        }
        if (entry.command != Append)
            line += modification("remove-header", entry.name);
        appendHeaderLine(text, component, line);
    }
}
