#pragma once

#include <string>

namespace xslt {

/// Why a parse, a compilation or a transformation ended early. Our own limits throw it through the libraries.
struct Failure {
    std::string message;
    std::string place; ///< "URL, line 3, column 7"; empty when unknown.

    /// Message and place as a line for the debugging block.
    std::string describe() const;
};

/// The exception being handled, whichever library threw it. Call it in a catch block.
Failure currentFailure();

} // namespace xslt
