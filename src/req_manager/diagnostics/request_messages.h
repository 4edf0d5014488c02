#pragma once

// The numbered messages of the request layer. All but [2034] go to the Eval section.

#include "req_manager/factory/processor_type.h"

#include <cstdint>
#include <string>

class TsiDebug;

namespace request_messages {

void totalSizeExceeded(TsiDebug& debug, int32_t limit);
void kindDiffersFromParent(TsiDebug& debug, processorType parent, processorType fragment);
void sourceTooLarge(TsiDebug& debug, int32_t limit);
void unprocessedFromOtherHost(TsiDebug& debug);
void encodingDetected(TsiDebug& debug, const std::string& charset);
void daisyChained(TsiDebug& debug, processorType type);
void unknownProcessorType(TsiDebug& debug);
void processorNotAuthorized(TsiDebug& debug, int line, processorType type);
void tooManyIncludes(TsiDebug& debug, int32_t limit);
void nestedTooDeeply(TsiDebug& debug, int32_t limit);
void invalidUrl(TsiDebug& debug, const std::string& url);

} // namespace request_messages
