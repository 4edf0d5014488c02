/*
 * Ties two processor classes to the request managers that the factory makes for them.
 */
#include "esi/esi.h"

#include "esi/vqs_processor.h"
#include "req_manager/factory/processor_factory.h"

void registerSecondEsiEngine()
{
    registerProcessor<VCX::ESI::ESIRequestManager>(ProcessorClass::SecondEsi);
    registerProcessor<VCX::ESI::VQSProcessor>(ProcessorClass::SecondVqs);
}
