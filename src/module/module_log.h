#pragma once

// The module's own log: standard error, while ESILogging is on. For the Apache thread only.

#include <string>
#include <string_view>

class BufferStack;

inline bool logging_enabled = false;

/// `printf` to the log. While it is off, the arguments are not evaluated. Passwords in URLs are masked.
#define ESI_LOG(...) (logging_enabled ? esi_log(__VA_ARGS__) : static_cast<void>(0))

[[gnu::format(printf, 1, 2)]] void esi_log(const char* format, ...);

/// Logs a title and then a whole HTTP message, with the values of its secret headers masked, and two line ends.
void esi_logBS(const char* title, std::string_view message);
void esi_logBS(const char* title, const BufferStack* message);

/// The same for a message whose body comes in pieces.
void esi_logHead(const char* title, std::string_view head);
void esi_logPiece(std::string_view piece);

/// `value`, or a mask if the header holds credentials, cookies or the debugging secret.
std::string_view loggableValue(std::string_view name, std::string_view value);
