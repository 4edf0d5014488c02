#pragma once

// The host serves one page at a time, so the metadata in force is process-wide. The host fills two lists, publishes
// them before it queues the page, and never changes them afterwards; the engine reads them without a lock.

#include "server_core/metadata_components.h"
#include "server_core/tag_filter.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// The values that one server or one request has set.
class MetadataList {
public:
    /// For a server's list: the first value of a component stays. False when `name` is no component.
    bool setMetaData(std::string_view name, std::string_view value);

    /// For a request's list: the value replaces an earlier one, except that tag-filter rules are appended.
    /// An empty value, or one that is no number where a number is read, leaves the component unset.
    void setRequestMetaDataComponent(Metadata component, std::string_view value);
    /// The same by name; a name that is no component is ignored.
    void setRequestMetaDataByName(std::string_view name, std::string_view value);

    /// The component's value, or null when it is unset. T is int32_t, std::string or TagFilterList.
    template <typename T>
    const T* find(Metadata component) const
    {
        return std::get_if<T>(&m_values[static_cast<std::size_t>(component)]);
    }

private:
    using Value = std::variant<std::monostate, int32_t, std::string, TagFilterList>;

    static Value parseMDValue(Metadata component, std::string_view text);
    Value& valueOf(Metadata component) { return m_values[static_cast<std::size_t>(component)]; }

    std::array<Value, kMetadataCount> m_values;
};

/// Puts two lists in force; null stands for an empty one. The calling thread sees them at once, a worker from its
/// next job on.
void publishMetadata(std::shared_ptr<const MetadataList> server, std::shared_ptr<const MetadataList> request);

/// Lets the calling thread see the lists published last, and keeps them alive until its next call.
/// The dispatch loops call it before each job.
void pinMetadata();

/// The request's value, else the server's, else the component's default.
int32_t getMetadata(Metadata component);

inline bool isMetadataOn(Metadata component)
{
    return getMetadata(component) != 0;
}

/// The same for a text component; never an empty text. The view is valid until the calling job ends.
std::optional<std::string_view> getMetadataText(Metadata component);

/// The rules for one document: the request's followed by the document's own (icapInfo::tagFilters);
/// the server's when there are neither.
TagFilterList getMetadataTagFilters(const TagFilterList& documentRules = {});
