#pragma once

#include "esi/esi_request_manager.h"
#include "markup/vqs_names.h"

namespace VCX::ESI {

/// A streaming-media page: ESI with the `stream_` variables.
class VQSProcessor final : public ESIRequestManager {
public:
    void setEnvVars() override
    {
        ESIRequestManager::setEnvVars();
        markup::setVQSNames(*nameSpace());
    }
};

} // namespace VCX::ESI
