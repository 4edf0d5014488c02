#include "processors/noop_processor.h"

#include "common/util/invariant.h"
#include "utils/debug_log.h"

void NOOPProcessor::processRequest()
{
    DEBUG_DETAIL(NOOPPROCESSOR, "NOOPProcessor.processRequest(%s) pState = %p\n", name().c_str(), &threadState());
    FRAG_ASSERT(transType() == TransType::FetchedResponse);
    finishWith(HttpStatus::Ok);
}
