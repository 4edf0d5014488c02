#pragma once

namespace OldTSI {

class ParseNode;

/// Draws a tree on standard output, a node to a line. For use from a debugger.
void print_tree(const ParseNode* node, int depth = 0);

} // namespace OldTSI
