#pragma once

// Xalan follows a null pointer on some legal stylesheets: xsl:number with `from` on the root node, id() or the
// preceding axis in a result tree fragment, and more. That damages nothing, and a transformation's state is thrown away
// whole, so it need only fail its page.

#include <functional>

namespace xslt {

/// For start-up. Any other fault goes to the handler that was there before.
void installFaultBarrier();

/// Calls `work`, and throws a `Failure` if that follows a null pointer. No destructor inside `work` has then run:
/// it must hold no lock, and own nothing but memory of a `Budget`.
void runBehindFaultBarrier(const std::function<void()>& work);

} // namespace xslt
