#pragma once

#include "markup/vqs_names.h"
#include "tsi/tsi_processor.h"

/// The first engine for streaming-media pages, which have the `stream_` variables besides.
class VQSProcessor final : public TSIProcessor {
public:
    void setEnvVars() override
    {
        TSIProcessor::setEnvVars();
        markup::setVQSNames(*nameSpace());
    }
};
