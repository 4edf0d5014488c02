#pragma once

#include "req_manager/request_manager.h"

/// Answers a health check, and any other page whose kind has no processor of its own, with a fixed page.
class TrivialProcessor final : public RequestManager {
public:
    void processRequest() override;
};
