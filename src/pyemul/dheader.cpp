#include "pyemul/dheader.h"

#include "pyemul/dstring.h"
#include "pyemul/repr_writer.h"
#include "utils/text/ascii.h"

#include <span>

namespace {

/// A word of a lower-cased user agent, and what it stands for. The first row that occurs anywhere wins.
struct AgentToken {
    std::string_view word;
    std::string_view name;
};

constexpr AgentToken kBrowsers[] = {{"msie", "MSIE"}, {"mozilla", "MOZILLA"}, {"opera", "OPERA"}};
constexpr AgentToken kSystems[] = {{"win", "WIN"},      {"unix", "UNIX"},  {"linux", "UNIX"},
                                   {"solaris", "UNIX"}, {"sunos", "UNIX"}, {"mac", "MAC"}};

constexpr std::string_view kSessionParts[] = {"prefix", "full_location_id", "separator", "value", "suffix"};

struct FoundToken {
    std::string_view name = "OTHER";
    std::string_view textAfter;
};

FoundToken findToken(std::string_view agent, std::span<const AgentToken> tokens)
{
    for (const AgentToken& token : tokens) {
        if (const std::size_t at = agent.find(token.word); at != agent.npos)
            return {token.name, agent.substr(at + token.word.size())};
    }
    return {};
}

/// Empty when there is none. One byte, such as the slash of "mozilla/4.0", comes before it.
std::string_view versionIn(std::string_view textAfterBrowser)
{
    if (textAfterBrowser.empty())
        return {};
    std::string_view word = textAfterBrowser.substr(1);
    word = word.substr(0, word.find_first_of("; "));
    return word.substr(std::min(word.find_first_of("0123456789"), word.size()));
}

} // namespace

DHeader::DHeader(char separator, Decoder decoder)
    : m_separator(separator)
    , m_decoder(decoder)
{
}

DHeader::~DHeader() = default;

Ref<DHeader> DHeader::newDHeader(char separator, Decoder decoder)
{
    return Ref<DHeader>::adopt(new DHeader(separator, decoder));
}

int DHeader::addList(std::string_view text)
{
    if (text.empty())
        return -1;
    appendRawText(text);
    while (!text.empty()) {
        const Ref<DString> item = DString::newDString(takeItem(text));
        if (setItem(item.get(), item.get()) != 0)
            return -1;
    }
    return 0;
}

int DHeader::addPairsList(std::string_view text)
{
    if (text.empty())
        return -1;
    appendRawText(text);
    while (!text.empty()) {
        const std::string_view item = takeItem(text);
        if (item.empty())
            continue;
        const std::string_view name = item.substr(0, item.find('='));
        const std::string_view value = item.substr(std::min(name.size() + 1, item.size()));
        if (!addItem(decoded(name).get(), decoded(value).get()))
            return -1;
    }
    return 0;
}

int DHeader::addUserAgent(std::string_view text)
{
    if (text.empty())
        return -1;
    clear();
    appendRawText(text);

    const std::string agent = ascii::lowered(ascii::upToNul(text));
    const FoundToken browser = findToken(agent, kBrowsers);
    setItemString("browser", DString::newDString(browser.name).get());
    if (const std::string_view version = versionIn(browser.textAfter); !version.empty())
        setItemString("version", DString::newDString(version).get());
    setItemString("os", DString::newDString(findToken(agent, kSystems).name).get());
    return 0;
}

void DHeader::formSessionString()
{
    m_rawValue.reset();
    m_rawText.clear();
    for (const std::string_view part : kSessionParts)
        m_rawText += textOf(getItemString(part));
}

void DHeader::clear()
{
    m_rawValue.reset();
    m_rawText.clear();
    DDict::clear();
}

Ref<DString> DHeader::str()
{
    if (!m_rawValue)
        m_rawValue = DString::newDString(m_rawText);
    return m_rawValue;
}

bool DHeader::writeRepr(ReprWriter& out)
{
    return out.writeValue(str().get());
}

void DHeader::appendRawText(std::string_view text)
{
    m_rawValue.reset();
    if (!m_rawText.empty())
        m_rawText += m_separator;
    m_rawText += text;
}

std::string_view DHeader::takeItem(std::string_view& rest) const
{
    const std::string_view item = rest.substr(0, rest.find(m_separator));
    rest = ascii::trimLeft(rest.substr(std::min(item.size() + 1, rest.size())));
    return item;
}

Ref<DString> DHeader::decoded(std::string_view text) const
{
    return m_decoder ? DString::newDString(ascii::upToNul(m_decoder(text))) : DString::newDString(text);
}
