/*
 * Turns a response's head from text into status, reason and fields, and back again. The parser is
 * lenient: it ignores what addLine returns, so lines that are not header fields vanish.
 */
#include "module/proxy/message_head.h"

#include "req_manager/http/header_line.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

MessageHead MessageHead::parse(std::string_view block)
{
    MessageHead head;
    const auto [statusLine, lines] = splitAtFirst(block, '\n');
    head.setStatusLine(statusLine);
    for (const std::string_view line : Pieces(lines.value_or(""), '\n'))
        head.headers.addLine(line);
    return head;
}

void MessageHead::setStatusLine(std::string_view line)
{
    const std::string_view rest = splitAtFirst(line, ' ').after.value_or("");
    // "HTTP/1.1 404 Not Found" leaves "404 Not Found", of which "404" is the code and "Not Found"
    // the reason. Without a space, both are empty.
    const std::string_view code = rest.substr(0, HttpStatus::kDigits);
    status = ascii::parseInt32(code).value;
    // Cuts by the code's real length, as substr would throw if fewer digits were there.
    reason = onOneLine(ascii::trim(rest.substr(code.size())));
}

std::string MessageHead::text() const
{
    std::string block = "HTTP/1.0 " + std::to_string(status) + ' ' + reason + "\r\n";
    for (const auto& field : headers)
        appendHeaderLine(block, field.name, field.value);
    return block += "\r\n";
}

bool MessageHead::hasContentEncoding() const
{
    // Each field is compared as a whole, so "identity, gzip" counts as coded.
    return std::ranges::any_of(headers.getAll("Content-Encoding"), [](std::string_view coding) {
        return !coding.empty() && !ascii::equalsIgnoreCase(coding, "identity");
    });
}

bool MessageHead::allowsBody() const
{
    return status != HttpStatus::NoContent && status != HttpStatus::NotModified;
}
