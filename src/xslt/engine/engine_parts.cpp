/*
 * Ties a Xalan engine to the objects it works with. The engine is built last because it takes
 * references to the other parts, and the environment, which exists before it, is pointed back to
 * it in the constructor body.
 */
#include "xslt/engine/engine_parts.h"

#include <xalanc/XalanSourceTree/XalanSourceTreeDocument.hpp>

namespace xslt {

const xalanc::XalanDOMString& TreeSupport::getUnparsedEntityURI(const xalanc::XalanDOMString& name,
                                                                const xalanc::XalanDocument& document) const
{
    const auto* tree = dynamic_cast<const xalanc::XalanSourceTreeDocument*>(&document);
    return tree ? tree->getUnparsedEntityURI(name) : XalanSourceTreeDOMSupport::getUnparsedEntityURI(name, document);
}

EngineParts::EngineParts(xercesc::MemoryManager& memory)
    : liaison(memory)
    , environment(memory)
    , objects(memory)
    , paths(memory)
    , engine(memory, liaison, environment, treeSupport, objects, paths)
{
    environment.setProcessor(&engine);
}

} // namespace xslt
