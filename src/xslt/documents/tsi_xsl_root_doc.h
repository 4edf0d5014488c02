#pragma once

#include "xslt/documents/tsi_xsl_child_doc.h"

#include <memory>
#include <string>
#include <vector>

class TsiXMLRootDoc;

/// The stylesheet that a page names first. It ends as the compiled stylesheet: the host's cached one, or else that of
/// its own tree, which it offers to the cache.
class TsiXSLRootDoc final : public TsiXSLChildDoc {
public:
    explicit TsiXSLRootDoc(TsiXMLRootDoc& page)
        : m_page(page)
    {
    }

    Type getType() const override { return Type::XslRoot; }
    bool takeFromCache() override;
    void includesDone() override;

    /// A later stylesheet of the page. It becomes an import, below all that this stylesheet names itself.
    void addFurtherStylesheet(std::string href) { m_furtherStylesheets.push_back(std::move(href)); }

    /// Only after the request has ended with status 200.
    const CompiledStylesheet& getStylesheet() const { return *m_compiled; }

private:
    void fetchStylesheets() override;
    bool build();
    bool mayUse(const CompiledStylesheet& stylesheet);
    void cacheCompiledStylesheet();

    TsiXMLRootDoc& m_page;
    std::vector<std::string> m_furtherStylesheets;
    std::shared_ptr<const CompiledStylesheet> m_compiled;
};
