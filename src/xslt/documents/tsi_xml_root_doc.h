#pragma once

#include "xslt/documents/tsi_xsl_root_doc.h"
#include "xslt/engine/source_document.h"
#include "xslt/engine/transformation.h"

#include <optional>

/// The XML page. It chooses its stylesheet, and is transformed once that has arrived.
class TsiXMLRootDoc final : public ParsedDocument, private xslt::TransformHost {
public:
    Type getType() const override { return Type::XmlRoot; }

    /// Makes `document` the stylesheet that "#identifier" names in the page, and starts it as a child of `requester`.
    /// False, and the requester has failed, when there is no such element.
    bool extractStylesheet(TsiXSLChildDoc& document, std::string_view href, TSIXSLTProcessor& requester) const;

    /// Whether `transform` will wait for fetches, and so must run on a synchronous worker.
    bool needsSyncTransform() const { return m_stylesheet.getStylesheet().needsDocumentFunction(); }

    // The transformation takes three calls. Only the middle one may be made off the tree's worker.
    void prepareTransform();
    void transform();
    /// Makes the result the owner's output; false when there is none.
    bool finishTransform();

private:
    xslt::ParseResult parseText() override;
    void reportParse(xslt::ParseResult::State state, double milliseconds) override;

    void fetchStylesheets() override;
    void fetchStylesheetOfInclude(const std::string& href);
    void followInstructions();
    bool startStylesheet(const std::string& href);

    void addInputParams();
    void reportFailure(const xslt::Failure& failure);
    void describeOutput();

    std::optional<BufferStack> fetchXMLDocSync(const std::string& url) override;
    std::string readVariable(std::string_view name, std::optional<std::string_view> key) override;
    void debugMessage(const char* text, bool important) override;

    std::optional<xslt::SourceDocument> m_source;
    TsiXSLRootDoc m_stylesheet{*this};
    xslt::TransformSettings m_settings{};
    xslt::TransformResult m_result;
    double m_transformTime = 0;
};
