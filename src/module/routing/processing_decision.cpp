#include "module/routing/processing_decision.h"

#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr std::pair<std::string_view, processorType> kEdgeControlNames[] = {
    {"esi", ESI_PROCESSOR},           {"tsi", ESI_PROCESSOR},   {"xslt", XSLT_PROCESSOR},
    {"ombrizer", OMBRIZER_PROCESSOR}, {"noop", NOOP_PROCESSOR},
};

struct UrlRule {
    enum { Contains, BeginsWith } test;
    std::string_view text;
    processorType kind;
};

constexpr UrlRule kUrlRules[] = {
    {UrlRule::Contains, ".xml", XSLT_PROCESSOR},
    {UrlRule::Contains, ".xsl", XSLT_PROCESSOR},
    {UrlRule::BeginsWith, "/zps", ZPS_PROCESSOR},
    {UrlRule::Contains, ".noop", NOOP_PROCESSOR},
    {UrlRule::BeginsWith, "/noo", NOOP_PROCESSOR},
    {UrlRule::BeginsWith, "/vqs", VQS_PROCESSOR},
    {UrlRule::BeginsWith, "/ombrizer", OMBRIZER_PROCESSOR},
};

void applyEdgeControlItem(std::string_view item, ProcessingChoice& choice)
{
    constexpr std::string_view kKey = "vcx=";
    if (!ascii::startsWithIgnoreCase(item, kKey))
        return;
    item.remove_prefix(kKey.size());
    for (const auto& [name, kind] : kEdgeControlNames) {
        if (ascii::startsWithIgnoreCase(item, name))
            choice.kind = kind;
    }
    if (item.find("->") != item.npos)
        choice.chain = item;
}

void chooseByPath(ProcessingChoice& choice, std::span<const VcxProcessingEntry> entries, std::string_view path)
{
    const ProcessingChoice listed = matchVcxProcessing(entries, path);
    choice.kind = listed.kind ? listed.kind : procTypeFromUrl(path);
    choice.rules = listed.rules;
    choice.byPath = choice.kind.has_value();
}

bool isXmlType(std::string_view type)
{
    return ascii::equalsIgnoreCase(type, "text/xml") || ascii::equalsIgnoreCase(type, "application/xml");
}

} // namespace

ProcessingChoice parseEdgeControl(std::span<const std::string_view> edgeControl)
{
    ProcessingChoice choice;
    for (const std::string_view value : edgeControl) {
        choice.kind.reset();
        for (const std::string_view item : Pieces(value, ','))
            applyEdgeControlItem(ascii::trimLeft(item), choice);
    }
    return choice;
}

ProcessingChoice matchVcxProcessing(std::span<const VcxProcessingEntry> entries, std::string_view path)
{
    if (path.empty())
        return {ESI_PROCESSOR};
    const VcxProcessingEntry* chosen = nullptr;
    for (const VcxProcessingEntry& entry : entries) {
        if (!chosen && entry.urls.includeurls_test(path) == UrlVerdict::Included)
            chosen = &entry;
        else if (chosen && chosen->kind == entry.kind && entry.urls.includeurls_test(path) == UrlVerdict::Excluded)
            chosen = nullptr;
    }
    if (!chosen)
        return {};
    return {.kind = chosen->kind, .rules = chosen->set ? chosen->set->rules : std::span<const std::string>()};
}

std::optional<processorType> procTypeFromUrl(std::string_view path)
{
    for (const UrlRule& rule : kUrlRules) {
        if (rule.test == UrlRule::BeginsWith ? path.starts_with(rule.text) : path.find(rule.text) != path.npos)
            return rule.kind;
    }
    return std::nullopt;
}

ProcessingChoice chooseForTemplate(std::span<const std::string_view> edgeControl,
                                   std::span<const VcxProcessingEntry> entries, std::string_view path)
{
    ProcessingChoice choice = parseEdgeControl(edgeControl);
    if (!choice.kind)
        chooseByPath(choice, entries, path);
    choice.kind = choice.kind.value_or(ESI_PROCESSOR);
    return choice;
}

ProcessingChoice chooseForFragment(std::span<const std::string_view> edgeControl, std::string_view contentType,
                                   std::span<const VcxProcessingEntry> entries, std::string_view path)
{
    ProcessingChoice choice = parseEdgeControl(edgeControl);
    if (!choice.kind && isXmlType(contentType))
        choice.kind = XSLT_PROCESSOR;
    if (!choice.kind)
        chooseByPath(choice, entries, path);
    if (choice.kind == ZPS_PROCESSOR)
        choice.kind.reset();
    return choice;
}

std::string_view processorPath(processorType kind)
{
    switch (kind) {
    case XSLT_PROCESSOR: return "/xslt";
    case ZPS_PROCESSOR: return "/zps";
    case NOOP_PROCESSOR: return "/noop";
    case OMBRIZER_PROCESSOR: return "/ombrizer";
    case VQS_PROCESSOR: return "/vqs";
    default: return "/tsip";
    }
}
