/*
 * Ties each of the engine's two processor types to its own class id in the factory.
 */
#include "tsi/first_engine.h"

#include "req_manager/factory/processor_factory.h"
#include "tsi/vqs_processor.h"

void registerFirstEngine()
{
    registerProcessor<TSIProcessor>(ProcessorClass::FirstEsi);
    registerProcessor<VQSProcessor>(ProcessorClass::FirstVqs);
}
