/*
 * Turns the text of a tag-filter rule, made of name="value" properties, into an ombrFilter, or
 * gives nothing after writing the reason to stderr. RuleReader runs a chain of steps that stops at
 * the first refusal; the steps look their properties up with findProperty and fill in one shared
 * rule. The order matters: requireTagsAndRegex must precede splitRegex, which reads the first
 * character of the regex, and checkComplete judges what the earlier steps stored.
 */
#include "server_core/tag_filter.h"

#include "utils/text/ascii.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// Both limits refuse a text as soon as it reaches them, so the longest that pass have 99 and 999
// characters.
constexpr std::size_t kNameLimit = 100;
constexpr std::size_t kTextLimit = 1000;

constexpr std::pair<std::string_view, filterMatchType> kScopes[] = {
    {"page", filterMatchType::Page}, {"block", filterMatchType::Block}, {"tag", filterMatchType::Tag},
    {"attr", filterMatchType::Attr}, {"url", filterMatchType::Url},     {"urlattr", filterMatchType::Url},
};

/// In the order of the bits of ombrFilter::Flag.
constexpr std::string_view kFlagLetters = "gsmxi";

/// Says why a rule is refused. Always false.
[[gnu::format(printf, 1, 2)]] bool refuse(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    return false;
}

/// The text between the quotes that `text` begins with, blanks aside. An escaped quote keeps its backslash.
std::optional<std::string_view> quotedValue(std::string_view text)
{
    text = ascii::trimLeft(text);
    if (!text.starts_with('"'))
        return std::nullopt;
    for (std::size_t end = 1; end < text.size(); ++end) {
        if (text[end] == '"' && text[end - 1] != '\\')
            return text.substr(1, end - 1);
    }
    return std::nullopt;
}

/// The value of the first `name=` outside quotes. The name need not begin a word.
std::optional<std::string_view> findProperty(std::string_view text, std::string_view name)
{
    // Nothing matches while this is set, so a type= inside the regex value is not taken for the
    // property.
    bool quoted = false;
    std::size_t matched = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at).starts_with("\\\""))
            ++at;
        else if (text[at] == '"')
            quoted = !quoted;
        matched = !quoted && text[at] == name[matched] ? matched + 1 : 0;
        if (matched < name.size())
            continue;
        // The '=' must follow the name directly, though blanks may stand between it and the quote.
        // A value without quotes ends the search with nothing.
        if (text.substr(at + 1).starts_with('='))
            return quotedValue(text.substr(at + 2));
        // Keeps name[matched] within the name on the next character.
        matched = 0;
    }
    return std::nullopt;
}

// Reads one rule from a text that must outlive the reader. read() moves the rule out, so a reader
// serves once.
class RuleReader {
public:
    explicit RuleReader(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<ombrFilter> read()
    {
        m_rule.continueOnMatch = ascii::equalsIgnoreCase(property("onmatch"), "continue");
        if (readType() && readScope() && readFlags() && requireTagsAndRegex() && splitTags() && splitRegex()
            && checkComplete())
            return std::move(m_rule);
        return std::nullopt;
    }

private:
    std::string_view property(std::string_view name) const { return findProperty(m_text, name).value_or(""); }

    bool readType()
    {
        const std::string_view type = property("type");
        // Another non-empty word is accepted too and leaves include false.
        m_rule.include = ascii::equalsIgnoreCase(type, "include");
        return !type.empty() || refuse("filterError:type property is missing\n");
    }

    bool readScope()
    {
        // A missing scope means url, but scope="" is looked up as an empty word and refused.
        const std::string_view word = findProperty(m_text, "scope").value_or("url");
        for (const auto& [name, scope] : kScopes) {
            if (ascii::equalsIgnoreCase(word, name)) {
                m_rule.scope = scope;
                return true;
            }
        }
        return refuse("filterError:  unknown scope: %s\n", std::string(word).c_str());
    }

    bool readFlags()
    {
        for (const char letter : property("flags")) {
            const std::size_t bit = kFlagLetters.find(letter);
            if (bit == kFlagLetters.npos)
                return refuse("filterError:  unknown flag: %c\n", letter);
            // The letter's position is its bit: "gi" sets 0x1 and 0x10.
            m_rule.flags |= 1U << bit;
        }
        return true;
    }

    bool requireTagsAndRegex() const
    {
        if (property("tags").empty())
            return refuse("filterError: tags property is missing\n");
        return !property("regex").empty() || refuse("filterError: regex property is missing\n");
    }

    bool splitTags()
    {
        // "img/src" gives the tag img and the attribute src. Without a slash the attribute stays
        // empty, which checkComplete refuses for the scopes Attr and Url.
        std::string* part = &m_rule.tag;
        for (const char c : property("tags")) {
            if (c == '/')
                part = &m_rule.attribute;
            else
                *part += c;
            if (part->size() >= kNameLimit)
                return refuse("filterError tag length is too long (> %zu)\n", kNameLimit);
        }
        return true;
    }

    bool splitRegex()
    {
        const std::string_view regex = property("regex");
        // Whatever character comes first is the separator. "/a\/b/c/" gives the pattern a/b and
        // the replacement c: an escaped separator loses its backslash, while other backslashes
        // stay in the text.
        const char separator = regex.front();
        std::string* part = &m_rule.pattern;
        for (std::size_t at = 1; at < regex.size(); ++at) {
            const bool last = at + 1 == regex.size();
            // Testing last first keeps regex[at + 1] in range when the text ends in a backslash.
            if (regex[at] == '\\' && !last && regex[at + 1] == separator) {
                *part += regex[++at];
            } else if (regex[at] != separator) {
                *part += regex[at];
            } else if (part == &m_rule.pattern) {
                part = &m_rule.replacement;
            } else if (part->empty() || last) {
                m_regexIsComplete = true;
            } else {
                return refuse("filterError: Your regex has too many separator characters '%c' or you have characters "
                              "after your final separator character.\n",
                              separator);
            }
            if (part->size() >= kTextLimit)
                return refuse("filterError: text length is too long (> %zu)\n", kTextLimit);
        }
        return true;
    }

    bool checkComplete() const
    {
        const bool needsAttribute = m_rule.scope == filterMatchType::Attr || m_rule.scope == filterMatchType::Url;
        // Only an include rule needs the closing separator, so "/a/" passes for another type but
        // not for include.
        if (m_rule.tag.empty() || (needsAttribute && m_rule.attribute.empty()) || m_rule.pattern.empty()
            || (m_rule.include && !m_regexIsComplete))
            return refuse("filterError: You are missing either one of the type tags or one of the regex tags\n");
        return true;
    }

    std::string_view m_text;
    ombrFilter m_rule;
    bool m_regexIsComplete = false;
};

} // namespace

std::optional<ombrFilter> ombrizer_filter_tag_parse(std::string_view text)
{
    return RuleReader(text).read();
}

void ombrFilterAppend(TagFilterList& list, const TagFilterList& more)
{
    // Order is kept and duplicates stay. The two must be different lists, since insert may not
    // take a range from the container it changes.
    list.insert(list.end(), more.begin(), more.end());
}
