#pragma once

#include "esi/tree/root_parse_node.h"
#include "req_manager/cache/cache_entry.h"
#include "utils/debug_log.h"

namespace VCX::ESI {

/// A tree in the host's cache. It is never copied: the requests that use it share it.
class EsiParseTree final : public CorvoCacheObject {
public:
    /// `size` is the memory that the tree keeps.
    EsiParseTree(std::unique_ptr<const RootParseNode> root, int32_t size)
        : CorvoCacheObject(size)
        , m_root(std::move(root))
    {
    }
    ~EsiParseTree() override
    {
        DEBUG_VERBOSE(TSIPROCESSOR, "~EsiParseTree(%p) deleting pTreeRoot = %p \n", this, m_root.get());
    }

    const RootParseNode& root() const { return *m_root; }

private:
    std::unique_ptr<const RootParseNode> m_root;
};

} // namespace VCX::ESI
