#include "processors/ombrizer/ombrizer_filter.h"

#include "processors/ombrizer/rewrite_run.h"
#include "processors/ombrizer/rfilter.h"
#include "utils/text/ascii.h"

#include <algorithm>

namespace {

bool isHref(const attr_t& attribute)
{
    return ascii::startsWithIgnoreCase(attribute.name, "href");
}

} // namespace

COmbrizerFilter::COmbrizerFilter(RFilter& rules, RewriteRun& run, VCX::Url pageUrl)
    : m_rules(rules)
    , m_run(run)
    , m_pageUrl(std::move(pageUrl))
{
}

std::unique_ptr<BufferStack> COmbrizerFilter::rewrite(BufferStack& page)
{
    const std::string_view document = page.flatten();
    m_copied = BufferStack::Iterator(page);
    parse(document);
    return std::make_unique<BufferStack>(std::move(m_output));
}

void COmbrizerFilter::start(const tag_t& tag)
{
    if (!m_run.hasTimeLeft())
        return;

    const bool isBaseTag = takeBaseUrl(tag);
    if (m_rules.isMatchPossible({filterMatchType::Block, tag.name}))
        m_blockElement = tag.name;
    if (m_blockElement || m_rules.isIgnoredTag(tag.name))
        enterOpaqueElement(tag.name);
    rewriteFirstAttribute(tag, isBaseTag);
}

void COmbrizerFilter::text(const tag_t& token)
{
    if (!m_blockElement)
        return;
    if (auto rewritten = m_rules.filter({filterMatchType::Block, *m_blockElement}, token.source, m_run))
        splice(token.source, std::move(*rewritten));
    m_blockElement.reset();
}

void COmbrizerFilter::final(std::string_view document)
{
    copyUpTo(document.size());
}

/// Only the first four letters of the names count, so "basefont" is a base too.
bool COmbrizerFilter::takeBaseUrl(const tag_t& tag)
{
    if (m_baseUrl || !ascii::startsWithIgnoreCase(tag.name, "base"))
        return false;
    for (const attr_t& attribute : tag.attributes) {
        if (isHref(attribute))
            m_baseUrl.emplace(attribute.value);
    }
    return m_baseUrl.has_value();
}

void COmbrizerFilter::rewriteFirstAttribute(const tag_t& tag, bool isBaseTag)
{
    for (const attr_t& attribute : tag.attributes) {
        std::optional<std::string> rewritten = rewriteAttribute(tag.name, attribute);
        if (!rewritten)
            continue;
        if (isBaseTag && isHref(attribute))
            m_baseUrl.emplace(*rewritten);
        return splice(attribute.value, std::move(*rewritten));
    }
}

std::optional<std::string> COmbrizerFilter::rewriteAttribute(std::string_view tagName, const attr_t& attribute)
{
    if (attribute.value.empty() || !m_run.hasTimeLeft())
        return std::nullopt;

    const RewritePlace asWritten{filterMatchType::Attr, tagName, attribute.name};
    if (m_rules.isMatchPossible(asWritten))
        return m_rules.filter(asWritten, attribute.value, m_run);

    const RewritePlace asUrl{filterMatchType::Url, tagName, attribute.name};
    if (!m_rules.isMatchPossible(asUrl))
        return std::nullopt;
    VCX::Url url(attribute.value);
    url.qualify(m_baseUrl ? *m_baseUrl : m_pageUrl);
    // What is no URL prints as the empty text, which every rule would take for a match.
    const std::string printed = url.as_string();
    return printed.empty() ? std::nullopt : m_rules.filter(asUrl, printed, m_run);
}

void COmbrizerFilter::splice(std::string_view original, std::string rewritten)
{
    copyUpTo(offsetOf(original));
    m_output.adopt(std::move(rewritten));
    m_copied += static_cast<int>(original.size());
    m_run.admitsSize(std::max(m_output.length() - m_copied.offset(), 0));
}

void COmbrizerFilter::copyUpTo(std::size_t offset)
{
    m_output.append(m_copied, static_cast<int>(offset) - m_copied.offset());
}
