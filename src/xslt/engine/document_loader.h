#pragma once

#include "xslt/engine/budget.h"
#include "xslt/engine/engine_parts.h"
#include "xslt/engine/transform_host.h"

#include <string>

namespace xslt {

/// Loads the documents that one transformation asks for with `document()`, each once. They live as long as `parts`.
class DocumentLoader {
public:
    DocumentLoader(EngineParts& parts, Budget& budget, TransformHost& host);

    /// Registers the page, which is also the base of references that have none of their own.
    void setPage(const std::string& url, xalanc::XalanDocument& page);

    /// Null, after a warning, when the document cannot be fetched or is malformed. As in the library, a backslash in
    /// the reference counts as a slash.
    xalanc::XalanDocument* load(const xalanc::XalanDOMString& reference, const xalanc::XalanDOMString& base);

private:
    xalanc::XalanDocument* fetchAndParse(const std::string& url);
    std::optional<BufferStack> fetch(const std::string& url);
    void report(xalanc::ProblemListenerBase::eClassification kind, const std::string& text);

    EngineParts& m_parts;
    Budget& m_budget;
    TransformHost& m_host;
    std::u16string m_pageUrl;
};

} // namespace xslt
