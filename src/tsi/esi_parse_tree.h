#pragma once

#include "req_manager/cache/cache_entry.h"
#include "tsi/nodes/parse_node.h"
#include "utils/debug_log.h"

/// An unprocessed tree in the host's cache. A request that is handed one works on a copy.
class EsiParseTree final : public VCX::CorvoCacheObject {
public:
    EsiParseTree(const OldTSI::ParseNode& root, int32_t size)
        : CorvoCacheObject(size)
        , m_root(root.clone())
    {
    }
    ~EsiParseTree() override
    {
        DEBUG_VERBOSE(TSIPROCESSOR, "~EsiParseTree(%p) deleting pTreeRoot = %p \n", this, m_root.get());
    }

    std::unique_ptr<CorvoCacheObject> clone() const override { return std::make_unique<EsiParseTree>(*m_root, size()); }
    const OldTSI::ParseNode& root() const { return *m_root; }

private:
    std::unique_ptr<const OldTSI::ParseNode> m_root;
};
