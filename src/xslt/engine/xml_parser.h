#pragma once

// The XML parser, set up so that it reads nothing but the `XmlText` it is given, within a budget.

#include "xslt/engine/budget.h"
#include "xslt/engine/xml_text.h"

#include <xalanc/XalanSourceTree/XalanSourceTreeDocument.hpp>
#include <xercesc/sax/DocumentHandler.hpp>

namespace xslt {

/// Deeper documents are refused: the libraries recurse over them, at quadratic cost.
constexpr int kMaxElementDepth = 1000;

/// Builds the tree of `text` in the empty `document`. The caller watches the budget.
ParseResult parseIntoTree(const XmlText& text, xalanc::XalanSourceTreeDocument& document, Budget& budget);

/// Reports `text` to `handler`, with namespace declarations as plain attributes, which is how stylesheets are read.
/// An exception of the handler fails the parse. The caller watches the budget.
ParseResult parseIntoHandler(const XmlText& text, xercesc::DocumentHandler& handler, Budget& budget);

} // namespace xslt
