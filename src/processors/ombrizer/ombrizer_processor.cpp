#include "processors/ombrizer/ombrizer_processor.h"

#include "processors/ombrizer/ombrizer_filter.h"
#include "processors/ombrizer/rewrite_run.h"
#include "processors/ombrizer/rfilter.h"
#include "processors/ombrizer/rule_variables.h"
#include "server_core/icap_info.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

void OmbrizerProcessor::processRequest()
{
    DEBUG_DETAIL(OMBRIZERPROCESSOR, "OmbrizerProcessor.processRequest(%s) pState = %p\n", name().c_str(),
                 &threadState());
    readFromCorvoAsync();
}

void OmbrizerProcessor::readFromCorvoAsync()
{
    DEBUG_DETAIL(OMBRIZERPROCESSOR, "OmbrizerProcessor.readFromCorvoAsync(%s) nReadType = %d\n", name().c_str(),
                 hasReadError());
    if (!hasReadError())
        return continueWith<&OmbrizerProcessor::processOmbrizer>();
    DEBUG_VERBOSE(OMBRIZERPROCESSOR, "OmbrizerProcessor.readFromCorvoAsync(%s) failed on response read\n",
                  name().c_str());
    finishWith(HttpStatus::BadGateway);
}

void OmbrizerProcessor::processOmbrizer()
{
    DEBUG_DETAIL(OMBRIZERPROCESSOR, "OmbrizerProcessor.processOmbrizer(%s)\n", name().c_str());
    RewriteRun run(*this);
    RFilter rules = insertOmbrizerProperties(run);
    rewriteOutput(rules, run);

    if (run.isAbandoned()) {
        DEBUG_WARNING(OMBRIZERPROCESSOR, "%s: Rewriting abandoned: %s\n", getIncUrl().c_str(), run.abandonedFor());
        setOutput(nullptr);
        return finishWith(HttpStatus::InternalServerError);
    }
    if (debug().isDebugging())
        debug().addDebugInfo(*output(), getIncUrl());
    finishWith(HttpStatus::Ok);
}

RFilter OmbrizerProcessor::insertOmbrizerProperties(RewriteRun& run) const
{
    RFilter rules;
    for (ombrFilter& rule : icap() ? getMetadataTagFilters(icap()->tagFilters) : getMetadataTagFilters()) {
        rule.pattern = filterString(nameSpace(), rule.pattern, run);
        rule.replacement = filterString(nameSpace(), rule.replacement, run);
        rules.append(FilterExpr(std::move(rule), !isSingleByte()));
    }
    rules.addIgnoredSections(getMetadataText(Metadata::OmbrizerIgnoreSection).value_or(""));
    return rules;
}

/// Any rule for the whole page, whether it matches or not, switches the rules for the markup off.
void OmbrizerProcessor::rewriteOutput(RFilter& rules, RewriteRun& run)
{
    if (!output())
        setOutput(BufferStack::NewBufferStack());

    constexpr RewritePlace wholePage{filterMatchType::Page};
    if (!rules.isMatchPossible(wholePage))
        setOutput(COmbrizerFilter(rules, run, VCX::Url(getIncUrl(/* withScheme */ true))).rewrite(*output()));
    else if (auto rewritten = rules.filter(wholePage, output()->flatten(), run))
        setOutput(BufferStack::NewBufferStack(std::move(*rewritten)));
}
