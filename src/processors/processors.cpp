#include "processors/processors.h"

#include "processors/noop_processor.h"
#include "processors/ombrizer/ombrizer_processor.h"
#include "processors/trivial_processor.h"
#include "processors/zps_processor.h"
#include "req_manager/factory/processor_factory.h"

void registerProcessors()
{
    registerProcessor<NOOPProcessor>(ProcessorClass::Noop);
    registerProcessor<OmbrizerProcessor>(ProcessorClass::Ombrizer);
    registerProcessor<TrivialProcessor>(ProcessorClass::Trivial);
    registerProcessor<ZPSProcessor>(ProcessorClass::Zps);
}
