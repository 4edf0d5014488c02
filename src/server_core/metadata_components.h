/*
 * Numbers the metadata components and declares what is recorded of each. The number ties the parts
 * together: it is the index of the component's row in the table and of its slot in a MetadataList,
 * and the byte stored in the lookup by name. Inserting an enumerator shifts those behind it, so
 * the table must get its row at the same place.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The switches and limits that a server or a request may set, in the order of their component numbers.
/// An enumerator is the component's name without its leading "vcx-".
enum class Metadata {
    BypassCache,
    Cpcode,
    Vcx,
    OmbrizerIgnoreSection,
    OmbrizerTagFilter,
    AssignedThread,
    ClientAddress,
    ComputeDownstreamTtl,
    ContentTypeCharset,
    DebugAllRequests,
    DisableEsiBackslash,
    DisableEsiIteration,
    PassQueryStatus,
    DisableNewEsiProc,
    PassQueryMethod,
    DisableFunctionErrors,
    DisablePostContent,
    DisableXsltDocumentFn,
    DisplayProcessingTime,
    Zpstag,
    JavaThreadLoadbal,
    EnableDebuggingTag,
    EnableI18nFeatures,
    EsiEnableEval,
    EsiIncludeLimit,
    EsiLegacyUrlCoding,
    EsiLegacyLogicalOperators,
    EsiMaxListSize,
    EsiMaxUserfunctionDepth,
    EsiRecursionLimit,
    EsiTotalDebugFileSizeLimit,
    EsiTotalFileSizeLimit,
    EsidOverridesRedirect,
    FlitloadPercent,
    VcxFull,
    IgnoreBadUri,
    InheritProcessorType,
    JavaRequestTimeLimit,
    LegacyExceptionHandling,
    LegacyRegexEngine,
    MaskEsiQueryColumn,
    MaxDaisyChains,
    MaxEsiIterationCount,
    MaxEsiIterationSize,
    MaxEsiTimeLimit,
    MaxOutputSize,
    MaxRegexLoops,
    PerByteOverhead,
    PerRequestOverhead,
    PrereportFlitThreshold,
    SetCookiePassthrough,
    StrictNoopDomainChecking,
    StrictStylesheetDomainChecking,
    UseXsltStylesheet,
    XsltFlitloadPercent,
    XsltIncludeLimit,
    XsltOutputLimit,
    XsltPerByteOverhead,
    XsltPerRequestOverhead,
    XsltRecursionLimit,
    XsltRtfLinkTopNodes,
    XsltStackDepthLimit,
    XsltTotalFileSizeLimit,
    AllowOmbrizer,
    AllowEsi,
    AllowJava,
    AllowNoop,
    AllowXslt,
    AllowZps,
    AllowVqs,
    DownstreamTtl,
    KwSessionManager,
    IgnoreQuery,
    JavaWebApp,
    LogAcceptLang,
    LogCookie,
    LogHosthdr,
    LogReferer,
    LogUserAgent,
    Maxage,
    MustRevalidate,
    NullCoherence,
    Serial,
    // Stands for a name that is no component, yet has number 83 and a row like the others, so
    // describeComponent accepts it.
    Unknown,
    UrlDisauthGenerate,
    XslPinLimit,
    RollbackXsltUseRootEnvNamespace,
};

// Has to be taken from the last enumerator, here 86 + 1 = 87. One added behind it would index past
// the end of both arrays.
constexpr std::size_t kMetadataCount = static_cast<std::size_t>(Metadata::RollbackXsltUseRootEnvNamespace) + 1;

// Decides how MetadataList parses a text, and so which type its readers must ask for.
enum class MetadataKind { Integer, Text, TagFilters };

struct MetadataComponent {
    Metadata component;
    std::string_view name;
    int32_t defaultNumber = 0;
    MetadataKind kind = MetadataKind::Integer;
    std::string_view defaultText; ///< Empty when there is none.
};

const MetadataComponent& describeComponent(Metadata component);

/// The component of exactly this name, letter case included; else Metadata::Unknown.
Metadata findComponentType(std::string_view name);
