/*
 * Writes log text to standard error and masks secrets on the way. Whole messages are split into
 * head and body; the head goes line by line through maskedHead, which replaces the values of
 * secret headers, and then through the masking of URL passwords. The functions for messages and
 * pieces test the logging flag themselves, while esi_log leaves that to its macro.
 */
#include "module/module_log.h"

#include "module/proxy/message_head.h"
#include "req_manager/http/header_fields.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

#include <cstdio>

namespace {

constexpr std::string_view kSecretHeaders[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie",
                                               "X-Ombrix-Debug"};

bool isSecret(std::string_view name)
{
    return ascii::isAmongIgnoreCase(name, kSecretHeaders);
}

void write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

/// A fetch repeats its include's header commands, values and all, in lines of this header.
bool repeatsASecret(std::string_view name, std::string_view value)
{
    return name == headerField(HeaderId::MdComponent3).name
        && std::ranges::any_of(kSecretHeaders, [&](std::string_view secret) {
               // The search text has no closing tag, so a value with "<name>Cookie2" matches
               // "Cookie" too. One match masks the whole line.
               return ascii::findIgnoreCase(value, "<name>" + std::string(secret)) != value.npos;
           });
}

std::string maskedHead(std::string_view head)
{
    std::string text;
    for (const std::string_view line : Pieces(head, '\n')) {
        const auto [name, value] = splitAtFirst(line, ':');
        // A line without a colon has no value and is copied as it is. A masked line keeps its
        // carriage return, so the line ends in the log stay those of the message.
        if (value && (isSecret(name) || repeatsASecret(name, *value)))
            text.append(name).append(": ").append(kMaskedSecret).append(line.ends_with('\r') ? "\r\n" : "\n");
        else
            text.append(line).append("\n");
    }
    // The loop ends each line with a line feed, also the last, which had none in `head`.
    text.pop_back();
    return maskUrlPasswords(text);
}

} // namespace

void esi_log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Masks after formatting, so that a URL passed as an argument is covered as well.
    write(maskUrlPasswords(formatTextV(format, arguments)));
    va_end(arguments);
}

void esi_logBS(const char* title, std::string_view message)
{
    if (!logging_enabled)
        return;
    // Without an empty line the search gives npos, and the whole message is treated as head.
    const std::string_view head = message.substr(0, message.find(kEndOfHead));
    write((title + maskedHead(head)).append(message.substr(head.size())).append("\n\n"));
}

void esi_logBS(const char* title, const BufferStack* message)
{
    // Tested here as well, to save copying the whole stack into a string while the log is off.
    if (logging_enabled)
        esi_logBS(title, message ? message->toString() : std::string());
}

void esi_logHead(const char* title, std::string_view head)
{
    if (logging_enabled)
        write(title + maskedHead(head));
}

void esi_logPiece(std::string_view piece)
{
    if (logging_enabled)
        write(piece);
}

std::string_view loggableValue(std::string_view name, std::string_view value)
{
    return isSecret(name) ? kMaskedSecret : value;
}
