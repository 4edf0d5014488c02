#include "processors/ombrizer/sgml_parser.h"

#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr std::string_view kBlanks = " \t\n\r";
constexpr std::string_view kBlanksAndEquals = " \t\n\r=";

void skipBlanks(std::string_view& text)
{
    text = ascii::trimLeft(text, kBlanks);
}

std::string_view takeValue(std::string_view& text)
{
    for (const char quote : {'"', '\''}) {
        if (takeChar(text, quote)) {
            const std::string_view value = takeUntil(text, {&quote, 1});
            takeChar(text, quote);
            return value;
        }
    }
    return takeUntil(text, kBlanks);
}

attr_t takeAttribute(std::string_view& text)
{
    attr_t attribute{takeUntil(text, kBlanksAndEquals)};
    skipBlanks(text);
    if (takeChar(text, '=')) {
        skipBlanks(text);
        attribute.value = takeValue(text);
    }
    return attribute;
}

} // namespace

void CSGMLParser::parse(std::string_view document)
{
    init();
    tokenize(document);
    final(document);
}

void CSGMLParser::parse_segment(std::string_view piece)
{
    if (piece.empty())
        return;
    if (m_received.empty())
        init();
    tokenize(m_received += piece);
}

void CSGMLParser::close()
{
    final(m_received);
}

void CSGMLParser::reset()
{
    m_received.clear();
    m_resumeOffset = 0;
    m_closingText.clear();
}

void CSGMLParser::addOpaqueTag(std::string_view name)
{
    if (!isOpaqueTag(name))
        m_opaqueTags.emplace_back(name);
}

bool CSGMLParser::isOpaqueTag(std::string_view name) const
{
    return ascii::isAmongIgnoreCase(name, m_opaqueTags);
}

void CSGMLParser::enterOpaqueElement(std::string_view name)
{
    m_closingText.assign("</").append(name).append(">");
}

void CSGMLParser::tokenize(std::string_view document)
{
    m_document = document;
    std::string_view rest = ascii::upToNul(document.substr(m_resumeOffset));
    while (const Consumed length = readToken(rest)) {
        rest.remove_prefix(*length);
        m_resumeOffset += *length;
    }
}

// The kind of a token is decided anew on every try, so it does not matter where a piece ends.
CSGMLParser::Consumed CSGMLParser::readToken(std::string_view rest)
{
    if (!m_closingText.empty())
        return readOpaqueContent(rest);
    if (rest.starts_with("<!--"))
        return readThrough(rest, "-->", &CSGMLParser::comment);
    if (rest.starts_with("<!"))
        return readThrough(rest, ">", &CSGMLParser::declaration);
    if (rest.starts_with("<?"))
        return readThrough(rest, ">", &CSGMLParser::process);
    if (rest.starts_with('<'))
        return parse_tag(rest);

    const std::size_t length = rest.find('<');
    if (length == rest.npos)
        return std::nullopt;
    text({rest.substr(0, length)});
    return length;
}

CSGMLParser::Consumed CSGMLParser::readOpaqueContent(std::string_view rest)
{
    for (std::size_t at = rest.find('<'); at != rest.npos; at = rest.find('<', at + 1)) {
        if (ascii::startsWithIgnoreCase(rest.substr(at), m_closingText)) {
            m_closingText.clear();
            text({rest.substr(0, at)});
            return at;
        }
    }
    return std::nullopt;
}

CSGMLParser::Consumed CSGMLParser::readThrough(std::string_view rest, std::string_view terminator, Callback callback)
{
    const std::size_t at = rest.find(terminator);
    if (at == rest.npos)
        return std::nullopt;
    const tag_t token{rest.substr(0, at + terminator.size())};
    (this->*callback)(token);
    return token.source.size();
}

CSGMLParser::Consumed CSGMLParser::parse_tag(std::string_view rest)
{
    const std::size_t closing = rest.find('>');
    if (closing == rest.npos)
        return std::nullopt;

    std::string_view inside = rest.substr(1, closing - 1);
    tag_t tag{rest.substr(0, closing + 1), takeUntil(inside, kBlanks)};
    if (tag.name.starts_with('/')) {
        end(tag);
        return tag.source.size();
    }

    m_attributes.clear();
    for (skipBlanks(inside); !inside.empty(); skipBlanks(inside))
        m_attributes.push_back(takeAttribute(inside));
    tag.attributes = m_attributes;
    if (isOpaqueTag(tag.name))
        enterOpaqueElement(tag.name);
    start(tag);
    return tag.source.size();
}
