#pragma once

#include <iosfwd>

namespace VCX::ESI {

class ParseNode;

/// For developers: writes `node` and all below it, a line each, with their sizes. Recurses as deep as the tree is.
void dumpParseTree(std::ostream& out, const ParseNode* node, int depth = 0, const char* label = "");

} // namespace VCX::ESI
