#pragma once

#include "req_manager/request_manager.h"

class RewriteRun;
class RFilter;

/// Rewrites an HTML page or fragment, above all its URLs, by the rules of metadata `vcx-ombrizer-tag-filter`.
/// A faulty rule is a message and no failure; only a run that goes out of bounds ends with status 500.
class OmbrizerProcessor final : public RequestManager {
public:
    void processRequest() override;

private:
    void readFromCorvoAsync();
    void processOmbrizer();
    RFilter insertOmbrizerProperties(RewriteRun& run) const;
    void rewriteOutput(RFilter& rules, RewriteRun& run);
};
