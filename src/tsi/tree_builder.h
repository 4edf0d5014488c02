#pragma once

#include "tsi/nodes/parse_node.h"

#include <cstdint>
#include <memory>
#include <optional>

class BufferStack;
class RequestManager;

namespace OldTSI {

struct Tree {
    std::unique_ptr<ParseNode> root; ///< Null for a document that is empty or a lone line break.
    int64_t heldBytes = 0;           ///< The memory of its nodes, less the page's blocks that its texts share.
};

/// Parses `source` into an unprocessed tree that shares its blocks; nothing after a syntax error, and for a document
/// that nests too deep. Messages and feature flags go to `request`.
std::optional<Tree> buildTree(const BufferStack& source, RequestManager& request);

} // namespace OldTSI
