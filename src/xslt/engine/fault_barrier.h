#pragma once

// Xalan follows a null pointer on some legal stylesheets: xsl:number with `from` on the root node, id() or the
// preceding axis in a result tree fragment, and more. That damages nothing: the library holds no locks, and a
// transformation's state is thrown away whole. So it need only fail its page.

#include <functional>

namespace xslt {

/// For start-up. The barrier takes only null pointers that Xalan's own code follows: any other code may be holding a
/// lock, so its faults go to the handler that was there before, as do all other kinds.
void installFaultBarrier();

/// Calls `work`; false if the library has followed a null pointer in it. No destructor inside `work` has then run:
/// while it calls the library it must hold no lock, and should own nothing but memory of a `Budget`.
bool runBehindFaultBarrier(const std::function<void()>& work);

} // namespace xslt
