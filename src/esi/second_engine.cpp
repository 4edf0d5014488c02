#include "esi/second_engine.h"

#include "esi/vqs_processor.h"
#include "req_manager/factory/processor_factory.h"

void registerSecondEngine()
{
    registerProcessor<VCX::ESI::ESIRequestManager>(ProcessorClass::SecondEsi);
    registerProcessor<VCX::ESI::VQSProcessor>(ProcessorClass::SecondVqs);
}
