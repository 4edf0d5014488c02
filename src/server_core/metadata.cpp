/*
 * Stores the metadata values that a server and a request set, and answers queries from the
 * request's list, then the server's, then the defaults. A text is parsed when it is set, into the
 * variant alternative of its component's kind, and readers ask for that type. publishMetadata puts
 * a pair of lists into the process-wide record under a lock and raises its edition. Each thread
 * reads its own pinned copy, which pinMetadata refreshes when the edition has moved.
 */
#include "server_core/metadata.h"

#include "common/util/immortal.h"
#include "utils/text/ascii.h"

#include <atomic>
#include <mutex>

namespace {

std::optional<int32_t> parseNumber(std::string_view text)
{
    if (ascii::equalsIgnoreCase(text, "on"))
        return 1;
    if (ascii::equalsIgnoreCase(text, "off"))
        return 0;
    const ascii::ParsedInt number = ascii::parseInt32(text);
    // The number must fill the whole text, without a leading blank. The text must not be empty, as
    // front() is read; parseMDValue returns earlier for an empty one.
    if (ascii::isSpace(text.front()) || number.length != text.size())
        return std::nullopt;
    return number.value;
}

struct Lists {
    std::shared_ptr<const MetadataList> server;
    std::shared_ptr<const MetadataList> request;
    // 0 marks a thread that has pinned nothing yet. Published editions start at 1, so a thread's
    // first look copies the lists.
    uint64_t edition = 0;
};

template <typename T>
const T* findIn(const std::shared_ptr<const MetadataList>& list, Metadata component)
{
    return list ? list->find<T>(component) : nullptr;
}

struct Published {
    std::mutex mutex;
    Lists lists{.edition = 1};
    std::atomic<uint64_t> edition = 1; ///< That of `lists`, for a look without the lock.
};

Published& published()
{
    static Immortal<Published> instance;
    return *instance;
}

thread_local Lists pinnedLists;

const Lists& visibleLists()
{
    if (pinnedLists.edition == 0)
        pinMetadata();
    return pinnedLists;
}

template <typename T>
const T* lookUp(Metadata component)
{
    const Lists& lists = visibleLists();
    const T* value = findIn<T>(lists.request, component);
    return value ? value : findIn<T>(lists.server, component);
}

} // namespace

MetadataList::Value MetadataList::parseMDValue(Metadata component, std::string_view text)
{
    if (text.empty())
        return {};
    switch (describeComponent(component).kind) {
    case MetadataKind::Text: return std::string(text);
    case MetadataKind::Integer:
        if (const auto number = parseNumber(text))
            return *number;
        break;
    case MetadataKind::TagFilters:
        if (auto rule = ombrizer_filter_tag_parse(text))
            return TagFilterList{std::move(*rule)};
        break;
    }
    return {};
}

bool MetadataList::setMetaData(std::string_view name, std::string_view value)
{
    const Metadata component = findComponentType(name);
    if (component == Metadata::Unknown)
        return false;
    Value parsed = parseMDValue(component, value);
    // A value that failed to parse leaves the slot unset, so a later valid one can still fill it.
    if (std::holds_alternative<std::monostate>(valueOf(component)))
        valueOf(component) = std::move(parsed);
    return true;
}

void MetadataList::setRequestMetaDataComponent(Metadata component, std::string_view value)
{
    Value parsed = parseMDValue(component, value);
    auto* rules = std::get_if<TagFilterList>(&valueOf(component));
    // Once rules are held, a text that yields no rule leaves them untouched; for the other kinds
    // it clears an earlier value.
    if (!rules)
        valueOf(component) = std::move(parsed);
    else if (const auto* more = std::get_if<TagFilterList>(&parsed))
        ombrFilterAppend(*rules, *more);
}

void MetadataList::setRequestMetaDataByName(std::string_view name, std::string_view value)
{
    if (const Metadata component = findComponentType(name); component != Metadata::Unknown)
        setRequestMetaDataComponent(component, value);
}

void publishMetadata(std::shared_ptr<const MetadataList> server, std::shared_ptr<const MetadataList> request)
{
    Published& shared = published();
    const std::lock_guard lock(shared.mutex);
    // The new edition shows before the lists are stored, but a thread that notices it must wait
    // for the mutex and so copies the finished pair.
    shared.lists = {std::move(server), std::move(request), ++shared.edition};
    pinnedLists = shared.lists;
}

void pinMetadata()
{
    Published& shared = published();
    if (pinnedLists.edition == shared.edition)
        return;
    const std::lock_guard lock(shared.mutex);
    pinnedLists = shared.lists;
}

int32_t getMetadata(Metadata component)
{
    const auto* number = lookUp<int32_t>(component);
    return number ? *number : describeComponent(component).defaultNumber;
}

std::optional<std::string_view> getMetadataText(Metadata component)
{
    if (const auto* text = lookUp<std::string>(component))
        return *text;
    const std::string_view defaultText = describeComponent(component).defaultText;
    return defaultText.empty() ? std::nullopt : std::optional(defaultText);
}

TagFilterList getMetadataTagFilters(const TagFilterList& documentRules)
{
    // If the server has two rules, the request one and the document one, the result is the
    // request's rule and then the document's, without the server's two.
    const auto* inherited = documentRules.empty()
        ? lookUp<TagFilterList>(Metadata::OmbrizerTagFilter)
        : findIn<TagFilterList>(visibleLists().request, Metadata::OmbrizerTagFilter);
    TagFilterList rules = inherited ? *inherited : TagFilterList();
    ombrFilterAppend(rules, documentRules);
    return rules;
}
