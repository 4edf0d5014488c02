#pragma once

#include "req_manager/request_manager.h"

#include <cstdint>
#include <string>

/// The parcel processor. It replaces the last marker in a page by the description of a download: the URL that the
/// client's query parameter "url" names, and the size that a HEAD request for it reports.
///
/// That HEAD request is a child, which becomes a ZPSProcessor too unless it fails.
class ZPSProcessor final : public RequestManager {
public:
    void processRequest() override;
    void handleChildNotification(RequestManager& child) override;

private:
    void reportSize();
    bool readTargetUrl();
    void readFromCorvoAsync();
    void processZPS();
    bool scanForZpsTag();
    bool askForSize();
    void sendResponse(int result);
    void assembleReplyBS();
    std::string xmlEscape(const std::string& text) const;

    std::string m_targetUrl;
    int64_t m_size = 0;
    int m_markerOffset = 0;
    int m_markerLength = 0;
};
