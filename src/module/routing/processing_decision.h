#pragma once

// Which processor a fetched document gets.

#include "module/routing/url_patterns.h"
#include "req_manager/factory/processor_type.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The rule texts that Ombrizer directives have given a name.
struct OmbrizerSet {
    std::string name;
    std::vector<std::string> rules;
};

/// One VCXProcessing directive.
struct VcxProcessingEntry {
    processorType kind;
    includeurls_handle_t urls;
    std::shared_ptr<const OmbrizerSet> set;
};

struct ProcessingChoice {
    std::optional<processorType> kind;
    std::string chain;                  ///< The processor chain that Edge-Control names, or empty.
    std::span<const std::string> rules; ///< Those of the Ombrizer set, when a VCXProcessing entry chose the kind.
    bool byPath = false;                ///< Whether such an entry or a fixed rule chose it.
};

/// What the "vcx=" items of the Edge-Control header values say, given in their order. The last value decides the kind.
ProcessingChoice parseEdgeControl(std::span<const std::string_view> edgeControl);

/// The first include entry that matches, unless a later exclude entry of its kind does.
ProcessingChoice matchVcxProcessing(std::span<const VcxProcessingEntry> entries, std::string_view path);

/// The fixed rules: ".xml" anywhere in the path means XSLT, and so on.
std::optional<processorType> procTypeFromUrl(std::string_view path);

/// Edge-Control, else the entries, else the fixed rules, else ESI.
ProcessingChoice chooseForTemplate(std::span<const std::string_view> edgeControl,
                                   std::span<const VcxProcessingEntry> entries, std::string_view path);

/// Edge-Control, else XSLT for an XML type, else the entries, else the fixed rules; never the parcel processor.
/// `contentType` is the first Content-Type value, or empty.
ProcessingChoice chooseForFragment(std::span<const std::string_view> edgeControl, std::string_view contentType,
                                   std::span<const VcxProcessingEntry> entries, std::string_view path);

/// The path of the processor URL that selects a kind that the functions above can choose.
std::string_view processorPath(processorType kind);
