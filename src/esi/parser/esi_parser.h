#pragma once

#include "esi/features/esi_features.h"
#include "esi/tree/root_parse_node.h"

class BufferStack;
class TsiDebug;

namespace VCX::ESI {

struct ParseOutcome {
    /// Null after a syntax error, and for a page that nests too deeply.
    std::unique_ptr<const RootParseNode> root;
    /// What the page uses; of a faulty page, up to the fault.
    ESIFeatures features;
};

/// Makes the tree of `page`, which goes on sharing the page's blocks. `originEncoding` names the charset that the page
/// was converted to UTF-8 from, if it was. Syntax messages go to `messages`.
ParseOutcome parsePage(const BufferStack& page, std::optional<std::string> originEncoding, TsiDebug& messages);

} // namespace VCX::ESI
