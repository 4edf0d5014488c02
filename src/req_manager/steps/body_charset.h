#pragma once

// Processors work on UTF-8 or on single bytes. A body in any other character set is converted on its way in and out.

#include <string>
#include <string_view>

class BufferStack;
class ThreadState;

/// The MIME name of the multibyte character set that a Content-Type value names or, if it names none, metadata does.
/// Empty for a single-byte or unknown one. `state` names the request in the log.
std::string detectCharset(std::string_view contentType, const ThreadState* state);

/// Each replaces the bytes of `body`. False, with `body` as it was, when there is no such converter.
bool convertToUtf8(BufferStack& body, const std::string& charset);
bool convertFromUtf8(BufferStack& body, const std::string& charset);
