#pragma once

#include <string_view>

/// The kinds of processing that a document can be given.
enum processorType : int {
    INVALID_PROCESSOR = -1, ///< Stands in a chain for a name that is unknown or refused.
    ESI_PROCESSOR,
    XSLT_PROCESSOR,
    MDRELAY_PROCESSOR,
    CORVOMON_PROCESSOR,
    ZPS_PROCESSOR,
    FETCH_PROCESSOR,
    NOOP_PROCESSOR,
    OMBRIZER_PROCESSOR,
    JAVA_PROCESSOR,
    VQS_PROCESSOR,
    WARFETCH_PROCESSOR,
    CM_JAVA_PROCESSOR,
    DOTNET_PROCESSOR,
    CM_DOTNET_PROCESSOR,
    DOTNETAPPFETCH_PROCESSOR,
    DOTNETAPPCOMPILE_PROCESSOR,
    UNKNOWN_PROCESSOR, ///< The kind of an empty chain.
};

class Features;
class ThreadState;

/// The enumerator's name; "UNKNOWN_PROCESSOR" for INVALID_PROCESSOR.
const char* processorName(processorType type);

constexpr bool isHealthCheck(processorType type)
{
    return type == CORVOMON_PROCESSOR || type == CM_JAVA_PROCESSOR || type == CM_DOTNET_PROCESSOR;
}

constexpr bool isApplicationServer(processorType type)
{
    return type == JAVA_PROCESSOR || type == DOTNET_PROCESSOR;
}

constexpr bool needsOriginResponse(processorType type)
{
    return !isHealthCheck(type) && !isApplicationServer(type);
}

/// The kind that a processor URL names. One that names none is a health check, and is logged.
processorType getProcTypeFromURI(std::string_view processorUrl);

/// Whether metadata allows the kind. `state` names the request in the log.
bool checkProcessorAuthorized(processorType type, const ThreadState* state);

/// Enters the kind's code and flag.
void recordProcType(Features& features, processorType type);
