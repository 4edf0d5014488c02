#include "req_manager/factory/processor_factory.h"

#include "req_manager/request_manager.h"
#include "server_core/metadata.h"

#include <array>
#include <optional>

namespace {

constinit std::array<ProcessorMaker, static_cast<std::size_t>(ProcessorClass::Trivial) + 1> makers{};

ProcessorMaker& makerOf(ProcessorClass role)
{
    return makers[static_cast<std::size_t>(role)];
}

std::optional<ProcessorClass> ownClass(processorType type, ProcessorUse use)
{
    using enum ProcessorClass;
    switch (type) {
    case ESI_PROCESSOR: return usingOldESIProcessor() ? FirstEsi : SecondEsi;
    case VQS_PROCESSOR: return usingOldESIProcessor() ? FirstVqs : SecondVqs;
    case XSLT_PROCESSOR: return Xslt;
    case OMBRIZER_PROCESSOR: return Ombrizer;
    case ZPS_PROCESSOR: return use != ProcessorUse::DaisyChain ? std::optional(Zps) : std::nullopt;
    case NOOP_PROCESSOR: return use == ProcessorUse::Fragment ? std::optional(Noop) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

void registerProcessor(ProcessorClass role, ProcessorMaker maker)
{
    makerOf(role) = maker;
}

bool usingOldESIProcessor()
{
    return isMetadataOn(Metadata::DisableNewEsiProc);
}

bool hasOwnPageClass(processorType type)
{
    return ownClass(type, ProcessorUse::Page).has_value();
}

std::unique_ptr<RequestManager> makeProcessor(processorType type, ProcessorUse use)
{
    std::optional<ProcessorClass> role = ownClass(type, use);
    if (!role && use == ProcessorUse::Page)
        role = ProcessorClass::Trivial;
    return role && makerOf(*role) ? makerOf(*role)() : nullptr;
}
