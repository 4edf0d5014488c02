#pragma once

namespace xslt {

/// For start-up: replaces contains, substring-before, substring-after and translate. Their time can grow with the
/// product of their arguments' lengths, and the library's own cannot be interrupted by the time limit.
void installSearchFunctions();

} // namespace xslt
