#pragma once

#include "req_manager/http/http_headers.h"
#include "req_manager/request_manager.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

class TsiXDocument;
class TsiXMLRootDoc;

/// One request of an XSLT transformation. There is one for each document: the XML page, its stylesheet, every import,
/// include and external entity, and every document that `document()` loads.
///
/// The document (`TsiXDocument`) knows how it is parsed and what else it needs. The processor takes it through the
/// steps, gathers its children, chooses the thread of the transformation, and turns failures into statuses.
class TSIXSLTProcessor final : public RequestManager {
public:
    TSIXSLTProcessor();
    ~TSIXSLTProcessor() override;

    void childInit() override;
    void processRequest() override;
    void handleChildNotification(RequestManager& child) override;

    /// Starts a child that needs no fetch, for a stylesheet inside the page. `document` must outlive it.
    void startEmbeddedChild(TsiXDocument& document, std::string_view href);

    /// The text form of a request variable or its entry `key`; empty when there is none. On the tree's worker only.
    std::string getEnvVar(std::string_view variable, std::optional<std::string_view> key) const;

    /// Sets a header of the whole page's response; false when there is none.
    bool setHttpRespHeader(HeaderId id, std::string_view value);
    /// Writes a line of the XSLT engine to the debug log: at trace level if important, else at detail level.
    static void debugTsis(const char* text, bool important);

    bool isDebugging() const { return debug().isDebugging(); }
    /// Appends the messages of the given sections to the output, while debugging.
    void appendDebugBlock(TsiDebug::Shown sections);
    /// Fails the request for an embedded stylesheet that is not there.
    void embeddedNotFound(std::string_view href);

    int32_t getIncludeLimit() const override;
    int32_t getTotalFileSizeLimit() const override;
    int32_t getRecursionLimit() const override;
    int32_t getPerRequestOverhead() const override;
    int32_t getPerByteOverhead() const override;
    int32_t getFlitloadMultiplier() const override;
    int32_t getOutputLimit() const;
    int32_t getStackDepthLimit() const;
    /// What the page has not yet used of its CPU time. Any worker of the request may ask.
    std::chrono::milliseconds getCpuTimeLeft() const;

private:
    // The steps, in their order.
    void scanXSLT();
    void fireIncludes();
    void continueParsing();
    void xslTransform();
    void syncXSLTransform();
    void endTransform();

    bool cameWithoutBody() const;
    bool takeParentFailure();
    bool lookupContent();
    bool parseContent();
    void handleChildNotificationSync(RequestManager& child);
    void childrenDone();
    void failRequest();
    void showDebuggedPage();

    void initTsiDebug(TsiDebug& messages) const;
    void writeEnvVarsDebug();
    void writeParseDiagInfo(std::string_view url);
    void writeParseDiagInfo();
    void writeDebugInfo(RequestManager& failedFetch) const;
    void takeDebugOutput(RequestManager& child);

    std::unique_ptr<TsiXMLRootDoc> m_page; ///< Only in the request of the XML page.
    TsiXDocument* m_rootDoc = nullptr;     ///< The page, or else a document that the parent's document owns.
    bool m_diagnosticsWritten = false;
};
