#include "req_manager/factory/processor_type.h"

#include "req_manager/diagnostics/features.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

#include <algorithm>
#include <optional>

namespace {

struct Kind {
    const char* name;
    uint32_t featureCode = 0; ///< 0 leaves the request's as it is.
    std::optional<Feature> feature;
    std::optional<Metadata> allowedBy;
};

/// By processorType.
constexpr Kind kKinds[] = {
    {"ESI_PROCESSOR", 1, Feature::EsiProcessor, Metadata::AllowEsi},
    {"XSLT_PROCESSOR", 2, Feature::XsltProcessor, Metadata::AllowXslt},
    {"MDRELAY_PROCESSOR"},
    {"CORVOMON_PROCESSOR", 7},
    {"ZPS_PROCESSOR", 4, Feature::ZpsProcessor, Metadata::AllowZps},
    {"FETCH_PROCESSOR"},
    {"NOOP_PROCESSOR", 5, Feature::NoopProcessor},
    {"OMBRIZER_PROCESSOR", 9, Feature::OmbrizerProcessor, Metadata::AllowOmbrizer},
    {"JAVA_PROCESSOR", 3, Feature::JavaProcessor},
    {"VQS_PROCESSOR", 6, Feature::VqsProcessor, Metadata::AllowVqs},
    {"WARFETCH_PROCESSOR"},
    {"CM_JAVA_PROCESSOR", 8},
    {"DOTNET_PROCESSOR", 10, Feature::DotNetProcessor},
    {"CM_DOTNET_PROCESSOR"},
    {"DOTNETAPPFETCH_PROCESSOR", 11, Feature::DotNetAppFetchProcessor},
    {"DOTNETAPPCOMPILE_PROCESSOR", 12, Feature::DotNetAppCompileProcessor},
    {"UNKNOWN_PROCESSOR"},
};
static_assert(std::size(kKinds) == UNKNOWN_PROCESSOR + 1);

const Kind& describe(processorType type)
{
    return kKinds[type >= ESI_PROCESSOR && type < UNKNOWN_PROCESSOR ? type : UNKNOWN_PROCESSOR];
}

struct UrlRule {
    std::string_view text;
    processorType type;
    enum { AtTheEnd, Anywhere } place = AtTheEnd;
};

constexpr UrlRule kUrlRules[] = {
    {"/tsip", ESI_PROCESSOR},
    {".html", ESI_PROCESSOR, UrlRule::Anywhere},
    {"/xslt", XSLT_PROCESSOR},
    {".xml", XSLT_PROCESSOR, UrlRule::Anywhere},
    {".xsl", XSLT_PROCESSOR, UrlRule::Anywhere},
    {"/corvomon-check", CORVOMON_PROCESSOR},
    {"/corvomon-kw-check", CM_JAVA_PROCESSOR},
    {"/jvm-diagnostic-trigger", CM_JAVA_PROCESSOR},
    {"/sla", CM_JAVA_PROCESSOR},
    {"/zpsp", ZPS_PROCESSOR},
    {"/zps", ZPS_PROCESSOR},
    {"/javap", JAVA_PROCESSOR},
    {"/vqs", VQS_PROCESSOR},
    {"/ombrizer", OMBRIZER_PROCESSOR},
    {"/dotnet", DOTNET_PROCESSOR},
    {"/corvomon-dotnet-check", CM_DOTNET_PROCESSOR},
};

constexpr processorType kAlwaysAllowed[] = {INVALID_PROCESSOR, CORVOMON_PROCESSOR, NOOP_PROCESSOR, CM_JAVA_PROCESSOR};

} // namespace

const char* processorName(processorType type)
{
    return describe(type).name;
}

processorType getProcTypeFromURI(std::string_view processorUrl)
{
    const std::string_view url = processorUrl.substr(0, processorUrl.size() - processorUrl.ends_with('/'));
    for (const UrlRule& rule : kUrlRules) {
        if (rule.place == UrlRule::Anywhere ? url.find(rule.text) != url.npos : url.ends_with(rule.text))
            return rule.type;
    }
    DEBUG_WARNING(REQMANAGER, "CRITICAL: URI is of unknown type %.*s\n", FORMAT_VIEW(processorUrl));
    return CORVOMON_PROCESSOR;
}

bool checkProcessorAuthorized(processorType type, const ThreadState* state)
{
    if (const std::optional<Metadata> component = describe(type).allowedBy)
        return getMetadata(*component) == 1;
    if (std::ranges::count(kAlwaysAllowed, type) > 0)
        return true;
    DEBUG_CRITICAL(REQMANAGER, "Unknown VCX processor type requested (pState = %p, nProcType = %d).\n", state, type);
    return false;
}

void recordProcType(Features& features, processorType type)
{
    DEBUG_VERBOSE(REQMANAGER, "RecordProcType as type = %d\n", type);
    const Kind& kind = describe(type);
    if (kind.featureCode != 0)
        features.setProcessorCode(kind.featureCode);
    if (kind.feature)
        features.set(*kind.feature);
}
