#include "module/host/request_metadata.h"

#include "module/module_log.h"
#include "req_manager/http/header_fields.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <span>

namespace {

constexpr std::string_view kStartTag = "<md ";
constexpr std::string_view kEndTag = "</md>";
constexpr std::size_t kLongestElement = 256;
constexpr std::size_t npos = std::string_view::npos;

bool isUnescapedQuote(std::string_view text, std::size_t at)
{
    return text[at] == '"' && (at == 0 || text[at - 1] != '\\');
}

/// The first end tag outside quotes.
std::size_t findEndTag(std::string_view text)
{
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        quoted ^= isUnescapedQuote(text, at);
        if (!quoted && text.substr(at).starts_with(kEndTag))
            return at;
    }
    return npos;
}

/// `element` lies between the start tag's blank and the end tag.
void applyElement(std::string_view element, MetadataList& metadata)
{
    constexpr std::string_view kNameStart = "name=\"";
    const std::size_t nameStart = element.find(kNameStart);
    if (nameStart == npos)
        return;
    element.remove_prefix(nameStart + kNameStart.size());
    std::size_t nameEnd = 0;
    while (nameEnd < element.size() && !isUnescapedQuote(element, nameEnd))
        ++nameEnd;
    const std::size_t tagEnd = element.find('>', nameEnd);
    if (tagEnd == npos)
        return;

    const std::string_view name = element.substr(0, nameEnd);
    std::string value(element.substr(tagEnd + 1));
    if (findComponentType(name) == Metadata::OmbrizerTagFilter)
        value = std::string(element.substr(nameEnd + 1, tagEnd - nameEnd - 1)) + " regex=\"" + value + '"';
    metadata.setRequestMetaDataByName(name, value);
}

void parseDebugHeaders(std::string_view header, MetadataList& metadata)
{
    // Elements that start after equally many quotes, odd or even, see the same end tags. So one vain search for an end
    // settles all later ones of its kind, and a header full of start tags is still read in linear time.
    bool oddQuotes = false;
    bool endless[2] = {};
    for (std::size_t at = 0; at < header.size(); ++at) {
        oddQuotes ^= isUnescapedQuote(header, at);
        if (endless[oddQuotes] || !header.substr(at).starts_with(kStartTag))
            continue;
        const std::size_t length = findEndTag(header.substr(at));
        if (length == npos) {
            endless[oddQuotes] = true;
            continue;
        }
        if (length > kLongestElement)
            return;
        applyElement(header.substr(at + kStartTag.size(), length - kStartTag.size()), metadata);
        at += length;
    }
}

/// Fills `bytes` from the first word of `text`, which must be just that many pairs of digits, and moves past it.
bool readHexWord(std::string_view& text, std::span<uint8_t> bytes, const char* partName)
{
    const std::string_view word = takeWord(text, ascii::kSpaces);
    if (word.size() != 2 * bytes.size() || std::ranges::any_of(word, [](char c) { return ascii::hexValue(c) < 0; })) {
        ESI_LOG("metadata: fp-auth-key[-alt] must have %zu hex digits for the %s: '***'\\n", 2 * bytes.size(),
                partName);
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = *ascii::hexByte(word[2 * i], word[2 * i + 1]);
    return true;
}

} // namespace

std::unique_ptr<MetadataList> setRequestMetadata(const HeaderTable& requestHeaders)
{
    auto metadata = std::make_unique<MetadataList>();
    parseDebugHeaders(requestHeaders.get(headerField(HeaderId::MdComponent).name).value_or(""), *metadata);
    return metadata;
}

std::optional<std::array<uint8_t, 32>> parseDes3Key(std::string_view text)
{
    constexpr std::size_t kKeyBytes = 24;
    std::array<uint8_t, 32> record{};
    if (readHexWord(text, std::span(record).first(kKeyBytes), "key")
        && readHexWord(text, std::span(record).subspan(kKeyBytes), "IV"))
        return record;
    return std::nullopt;
}
