#pragma once

#include "xslt/documents/parsed_document.h"
#include "xslt/engine/compiled_stylesheet.h"

#include <deque>
#include <memory>
#include <optional>

/// A stylesheet. When it arrives it is only scanned for the stylesheets that it names; the root of the tree compiles
/// them all in the end.
class TsiXSLChildDoc : public ParsedDocument {
public:
    Type getType() const override { return Type::XslChild; }

    /// Makes this the stylesheet that stands in the page at `element`, in place of a fetched one.
    void embed(const xalanc::XalanNode& element, const std::string& pageUrl, const TSIXSLTProcessor& pageRequest);

protected:
    const RequestManager& baseRequest() const override;
    void fetchStylesheets() override;

    /// Adds a stylesheet of lower precedence than all so far, for the caller to start.
    TsiXSLChildDoc& appendChild();

    xslt::StylesheetTree tree() const;
    /// The stylesheets of the tree, and their external entities.
    int countDocuments() const;

private:
    xslt::ParseResult parseText() override;
    void reportParse(xslt::ParseResult::State state, double milliseconds) override;
    bool createChildFromList(const std::vector<std::string>& hrefs);

    std::optional<xslt::StylesheetSource> m_source;
    xslt::StylesheetReferences m_references;
    const RequestManager* m_pageRequest = nullptr;          ///< Of an embedded stylesheet.
    std::deque<std::unique_ptr<TsiXSLChildDoc>> m_children; ///< The highest precedence first.
};
