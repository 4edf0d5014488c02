/*
 * Maps each metadata component to its name, default and kind, and finds a component by its name.
 * One table serves both directions: describeComponent indexes it by enumerator, and
 * findComponentType asks a hash that compParseInit fills from the same rows. A new component needs
 * an enumerator and a row at the same position, which the assertion behind the table enforces.
 */
#include "server_core/metadata_components.h"

#include "common/util/immortal.h"
#include "utils/containers/omb_hash.h"

#include <algorithm>
#include <array>

namespace {

using enum Metadata;

// The columns are component, name, default number, kind and default text; a row that stops early
// is an Integer without a text. In a Text or TagFilters row the 0 only fills the column, though
// getMetadata returns it if asked for such a component, even when a value is set. Zpstag is the
// one row with a default text, and getMetadataText hands it out as written here, percent escapes
// included.
constexpr std::array<MetadataComponent, kMetadataCount> kComponents = {{
    {BypassCache, "bypass-cache", 0},
    {Cpcode, "cpcode", 0},
    {Vcx, "vcx", 0},
    {OmbrizerIgnoreSection, "vcx-ombrizer-ignore-section", 0, MetadataKind::Text},
    {OmbrizerTagFilter, "vcx-ombrizer-tag-filter", 0, MetadataKind::TagFilters},
    {AssignedThread, "vcx-assigned-thread", 0},
    {ClientAddress, "vcx-client-address", 0},
    {ComputeDownstreamTtl, "vcx-compute-downstream-ttl", 1},
    {ContentTypeCharset, "vcx-content-type-charset", 0, MetadataKind::Text},
    {DebugAllRequests, "vcx-debug-all-requests", 0},
    {DisableEsiBackslash, "vcx-disable-esi-backslash", 0},
    {DisableEsiIteration, "vcx-disable-esi-iteration", 0},
    {PassQueryStatus, "vcx-pass-query-status", 0},
    {DisableNewEsiProc, "vcx-disable-new-esi-proc", 1},
    {PassQueryMethod, "vcx-pass-query-method", 0},
    {DisableFunctionErrors, "vcx-disable-function-errors", 0},
    {DisablePostContent, "vcx-disable-post-content", 0},
    {DisableXsltDocumentFn, "vcx-disable-xslt-document-fn", 0},
    {DisplayProcessingTime, "vcx-display-processing-time", 0},
    {Zpstag, "vcx-zpstag", 0, MetadataKind::Text, "%3ctsi%3azps%2f%3e"},
    {JavaThreadLoadbal, "vcx-java-thread-loadbal", 0},
    {EnableDebuggingTag, "vcx-enable-debugging-tag", 0},
    {EnableI18nFeatures, "vcx-enable-i18n-features", 1},
    {EsiEnableEval, "vcx-esi-enable-eval", 1},
    {EsiIncludeLimit, "vcx-esi-include-limit", 65},
    {EsiLegacyUrlCoding, "vcx-esi-legacy-url-coding", 0},
    {EsiLegacyLogicalOperators, "vcx-esi-legacy-logical-operators", 0},
    {EsiMaxListSize, "vcx-esi-max-list-size", 100},
    {EsiMaxUserfunctionDepth, "vcx-esi-max-userfunction-depth", 10},
    {EsiRecursionLimit, "vcx-esi-recursion-limit", 15},
    {EsiTotalDebugFileSizeLimit, "vcx-esi-total-debug-file-size-limit", 2000000},
    {EsiTotalFileSizeLimit, "vcx-esi-total-file-size-limit", 1000000},
    {EsidOverridesRedirect, "vcx-esid-overrides-redirect", 1},
    {FlitloadPercent, "vcx-flitload-percent", 0},
    {VcxFull, "vcx-full", 0, MetadataKind::Text},
    {IgnoreBadUri, "vcx-ignore-bad-uri", 1},
    {InheritProcessorType, "vcx-inherit-processor-type", 1},
    {JavaRequestTimeLimit, "vcx-java-request-time-limit", 0},
    {LegacyExceptionHandling, "vcx-legacy-exception-handling", 0},
    {LegacyRegexEngine, "vcx-legacy-regex-engine", 0},
    {MaskEsiQueryColumn, "vcx-mask-esi-query-column", 0},
    {MaxDaisyChains, "vcx-max-daisy-chains", 5},
    {MaxEsiIterationCount, "vcx-max-esi-iteration-count", 1000},
    {MaxEsiIterationSize, "vcx-max-esi-iteration-size", 500000},
    {MaxEsiTimeLimit, "vcx-max-esi-time-limit", 7000},
    {MaxOutputSize, "vcx-max-output-size", 1000000},
    {MaxRegexLoops, "vcx-max-regex-loops", 50000},
    {PerByteOverhead, "vcx-per-byte-overhead", 0},
    {PerRequestOverhead, "vcx-per-request-overhead", 0},
    {PrereportFlitThreshold, "vcx-prereport-flit-threshhold", 40},
    {SetCookiePassthrough, "vcx-set-cookie-passthrough", 0},
    {StrictNoopDomainChecking, "vcx-strict-noop-domain-checking", 1},
    {StrictStylesheetDomainChecking, "vcx-strict-stylesheet-domain-checking", 1},
    {UseXsltStylesheet, "vcx-use-xslt-stylesheet", 0, MetadataKind::Text},
    {XsltFlitloadPercent, "vcx-xslt-flitload-percent", 100},
    {XsltIncludeLimit, "vcx-xslt-include-limit", 50},
    {XsltOutputLimit, "vcx-xslt-output-limit", 250000},
    {XsltPerByteOverhead, "vcx-xslt-per-byte-overhead", 0},
    {XsltPerRequestOverhead, "vcx-xslt-per-request-overhead", 0},
    {XsltRecursionLimit, "vcx-xslt-recursion-limit", 30},
    {XsltRtfLinkTopNodes, "vcx-xslt-rtf-link-top-nodes", 0},
    {XsltStackDepthLimit, "vcx-xslt-stack-depth-limit", 750},
    {XsltTotalFileSizeLimit, "vcx-xslt-total-file-size-limit", 900000},
    {AllowOmbrizer, "vcx-allow-ombrizer", 1},
    {AllowEsi, "vcx-allow-esi", 1},
    {AllowJava, "vcx-allow-java", 0},
    {AllowNoop, "vcx-allow-noop", 1},
    {AllowXslt, "vcx-allow-xslt", 1},
    {AllowZps, "vcx-allow-zps", 0},
    {AllowVqs, "vcx-allow-vqs", 0},
    {DownstreamTtl, "downstream-ttl", 0},
    {KwSessionManager, "kw-session-manager", 0},
    {IgnoreQuery, "ignore-query", 0},
    {JavaWebApp, "java-web-app", 0},
    {LogAcceptLang, "log-accept-lang", 0},
    {LogCookie, "log-cookie", 0},
    {LogHosthdr, "log-hosthdr", 0},
    {LogReferer, "log-referer", 0},
    {LogUserAgent, "log-user-agent", 0},
    {Maxage, "maxage", 0},
    {MustRevalidate, "must-revalidate", 0},
    {NullCoherence, "null-coherence", 0},
    {Serial, "serial", 0},
    {Unknown, "unknown", 0},
    {UrlDisauthGenerate, "url-disauth-generate", 0},
    {XslPinLimit, "xsl-pin-limit", 3000000},
    {RollbackXsltUseRootEnvNamespace, "rollback-xslt-use-root-env-namespace", 1},
}};

// The search is for a row whose component is not smaller than the next one's. Strictly rising
// numbers, one for each of the 87 components, can only be 0 to 86, so row and number agree. A
// forgotten row fails too: the last element would be value-initialized, which is BypassCache after
// a larger number.
static_assert(std::ranges::adjacent_find(kComponents, std::ranges::greater_equal{}, &MetadataComponent::component)
                  == kComponents.end(),
              "the table is indexed by component");

/// The components by name. A value is the component's number, in one byte.
OmbHash compParseInit()
{
    // With 87 names, that is about 0.2 names to a bucket.
    constexpr uint32_t kBuckets = 400;
    OmbHash names = omb_hash_new(nullptr, kBuckets);
    // The string is made with a length, so BypassCache, number 0, still gives one character. The
    // highest number, 86, survives a signed char; from 128 on, findComponentType could read a
    // negative one.
    for (const MetadataComponent& row : kComponents)
        omb_hash_insert(*names, row.name, std::string(1, static_cast<char>(row.component)));
    return names;
}

} // namespace

const MetadataComponent& describeComponent(Metadata component)
{
    // There is no range check: an enumerator has its row, but a number cast from elsewhere must be
    // below kMetadataCount.
    return kComponents[static_cast<std::size_t>(component)];
}

Metadata findComponentType(std::string_view name)
{
    // The first caller builds the hash while others wait, as for any local static, so threads may
    // race to the first lookup.
    static Immortal<OmbHash> names(compParseInit());
    const auto number = omb_hash_find(**names, name);
    // The name "unknown" has a row of its own and gives the same answer as a name that is not
    // found.
    return number ? static_cast<Metadata>(number->front()) : Unknown;
}
