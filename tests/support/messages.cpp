/*
 * Turns the tests' requests and answers into HTTP text, and takes such text apart again. Both
 * toText functions return a raw text untouched; otherwise they add default headers to a copy of
 * the given ones and let joinMessage assemble the whole. Message does the reverse, and its header
 * lookups share isNamed with the defaults, so both ignore the case of names.
 */
#include "support/messages.h"

#include "req_manager/response/response_head.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace test {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool isNamed(std::string_view line, std::string_view name)
{
    return ascii::equalsIgnoreCase(splitAtFirst(line, ':').before, name);
}

void addDefault(Lines& headers, std::string_view name, std::string_view value)
{
    if (std::ranges::none_of(headers, [&](const std::string& line) { return isNamed(line, name); }))
        headers.push_back(std::string(name).append(": ").append(value));
}

// The first line must bring its own line end, as the request line below does. The last kLineEnd is
// the empty line that ends the headers, needed even when there are none.
std::string joinMessage(std::string firstLine, const Lines& headers, std::string_view body)
{
    for (const std::string& line : headers)
        firstLine.append(line).append(kLineEnd);
    return firstLine.append(kLineEnd).append(body);
}

} // namespace

Message::Message(std::string whole)
    : text(std::move(whole))
{
    // Views the member, since the parameter has been moved from by now.
    std::string_view rest = text;
    const auto takeLine = [&rest] {
        const std::string_view line = rest.substr(0, rest.find(kLineEnd));
        // The clamp covers a last line without a line end, where the line plus two characters
        // would exceed what is left.
        rest.remove_prefix(std::min(rest.size(), line.size() + kLineEnd.size()));
        return std::string(line);
    };
    firstLine = takeLine();
    // An empty line and the end of the text both stop the loop, so a text cut off within its
    // headers gets an empty body.
    for (std::string line = takeLine(); !line.empty(); line = takeLine())
        headers.push_back(line);
    body = rest;
}

std::vector<std::string> Message::values(std::string_view name) const
{
    std::vector<std::string> found;
    for (const std::string& line : headers) {
        if (isNamed(line, name))
            found.emplace_back(ascii::trimLeft(splitAtFirst(line, ':').after.value_or("")));
    }
    return found;
}

std::optional<std::string> Message::header(std::string_view name) const
{
    const std::vector<std::string> found = values(name);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

std::vector<std::string> Response::fetchedUrls() const
{
    std::vector<std::string> urls;
    for (const Fetch& fetch : fetches)
        urls.push_back(fetch.url.starts_with(std::string(kPageHost) + '/') ? fetch.url.substr(kPageHost.size())
                                                                           : fetch.url);
    return urls;
}

std::string toText(const Answer& answer, bool withBody)
{
    if (answer.raw)
        return *answer.raw;
    Lines headers = answer.headers;
    addDefault(headers, "Content-Type", "text/html");
    // Gives the full body's length even when withBody is false, as a response to HEAD does.
    addDefault(headers, "Content-Length", std::to_string(answer.body.size()));
    return joinMessage(statusLine(answer.status), headers, withBody ? answer.body : std::string_view());
}

std::string toText(const Request& request)
{
    if (request.raw)
        return *request.raw;
    Lines headers = request.headers;
    addDefault(headers, "Host", kPageHost);
    if (!request.body.empty())
        addDefault(headers, "Content-Length", std::to_string(request.body.size()));
    return joinMessage(request.method + ' ' + request.target + " HTTP/1.0\r\n", headers, request.body);
}

} // namespace test
