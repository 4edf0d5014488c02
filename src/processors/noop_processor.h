#pragma once

#include "req_manager/request_manager.h"

/// Hands a fetched fragment to its parent as it came. It never serves a page.
class NOOPProcessor final : public RequestManager {
public:
    void processRequest() override;
};
