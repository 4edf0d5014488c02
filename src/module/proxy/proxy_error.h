#pragma once

#include <string>

/// Why a document could not be fetched. The client gets the server's error page for the status; a fragment's job gets
/// the status line. It is thrown within the module only, never through Apache or the engine.
struct ProxyError {
    int status;
    std::string message; ///< For the error page; may be empty.
    std::string logLine; ///< For the error log, where that says something else.

    /// "400 Proxy Error" when there is a message, else the status with its usual phrase.
    std::string statusLine() const;
    /// What the error log is to say; may be empty.
    std::string logText() const;
};
