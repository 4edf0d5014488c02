#include "req_manager/factory/processor_chain.h"

#include "server_core/host_calls.h"
#include "server_core/tsi_config.h"
#include "utils/text/ascii.h"

namespace {

struct ChainName {
    std::string_view name;
    processorType type;
};

/// The order decides between names that begin alike.
constexpr ChainName kChainNames[] = {
    {"tsi", ESI_PROCESSOR},           {"esi", ESI_PROCESSOR},       {"xslt", XSLT_PROCESSOR},
    {"zps", ZPS_PROCESSOR},           {"noop", NOOP_PROCESSOR},     {"none", NOOP_PROCESSOR},
    {"javap", JAVA_PROCESSOR},        {"java", JAVA_PROCESSOR},     {"kw-tomcat", JAVA_PROCESSOR},
    {"kw-was", JAVA_PROCESSOR},       {"dotnet", DOTNET_PROCESSOR}, {"vqs", VQS_PROCESSOR},
    {"ombrizer", OMBRIZER_PROCESSOR}, {"war", WARFETCH_PROCESSOR},
};

processorType findChainName(std::string_view item)
{
    for (const ChainName& row : kChainNames) {
        if (ascii::startsWithIgnoreCase(row.name, item))
            return row.type;
    }
    return INVALID_PROCESSOR;
}

class EsiIncludeVcxFilter final : public IVcxFilter {
public:
    bool MatchString(std::string_view name) const override
    {
        return IsEnabled() && std::ranges::any_of(kChainNames, [&](const ChainName& row) {
                   return row.name == name && isApplicationServer(row.type);
               });
    }

    bool IsEnabled() const override
    {
        constexpr unsigned kBaselineSetting = 698;
        return getGlobalMetadataOrlv3(TsiConfig::baselineMetadata(), kBaselineSetting) != 0;
    }
};

constexpr EsiIncludeVcxFilter kEsiIncludeFilter;

} // namespace

processorType ProcessorChain::removeNextProcessorType()
{
    if (!empty())
        m_types.erase(m_types.begin());
    return front();
}

const IVcxFilter* IVcxFilter::GetEsiIncludeVcxFilter()
{
    return &kEsiIncludeFilter;
}

bool getProcessorList(std::string_view text, ProcessorChain& chain, const IVcxFilter* filter)
{
    const std::string_view separator = text.find("->") != text.npos ? "->" : ".";
    while (!text.empty()) {
        const std::string_view item = text.substr(0, text.find(separator));
        const processorType type = filter && filter->MatchString(item) ? INVALID_PROCESSOR : findChainName(item);
        if (type == INVALID_PROCESSOR) {
            chain.prepend(type);
            return false;
        }
        chain.append(type);
        text.remove_prefix(std::min(text.size(), item.size() + separator.size()));
    }
    return true;
}
