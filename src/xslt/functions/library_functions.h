#pragma once

namespace xslt {

/// For start-up: installs the library's own extension functions (node-set, evaluate and the set operations), and
/// replaces those of its functions that are unsafe in a server.
void installLibraryFunctions();

} // namespace xslt
