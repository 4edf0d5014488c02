/*
 * Sends answers to the client in two ways: whole ones from a BufferStack, and an origin's answer
 * piece by piece. Both go through sendHead, which strips the internal headers. Once a head has
 * been sent no other answer is possible, so passThrough reads from the origin before it sends one.
 */
#include "module/proxy/client_response.h"

#include "module/module_log.h"
#include "module/proxy/message_head.h"
#include "module/proxy/proxy_error.h"
#include "req_manager/http/rfc1123.h"
#include "utils/text/format.h"

namespace {

constexpr std::string_view kInternalHeaders[] = {"Edge-Control", "X-Ombrix-TSIS-Flitload", "X-Ombrix-Geolens", "Via"};

void sendHead(ClientRequest& client, MessageHead head)
{
    for (const std::string_view name : kInternalHeaders)
        head.headers.remove(name);
    client.sendHead(head);
}

} // namespace

std::unique_ptr<BufferStack> createErrorBS(std::string_view status)
{
    return BufferStack::NewBufferStack(formatText(
        "HTTP/1.0 %.*s\r\nServer: mod_frag/1.0\r\nContent-Type: text/html\r\nConnection: close\r\nDate: %s\r\n\r\n"
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n"
        "<HTML><HEAD>\n<TITLE>%.*s</TITLE>\n</HEAD><BODY>\n<H1>%.*s</H1></BODY></HTML>\n",
        FORMAT_VIEW(status), tsi_mkrfc1123(std::time(nullptr)).c_str(), FORMAT_VIEW(status), FORMAT_VIEW(status)));
}

void sendResponse(ClientRequest& client, const BufferStack* response)
{
    const int headLength = response ? response->strstr(kEndOfHead) : BufferStack::kNotFound;
    if (headLength == BufferStack::kNotFound) {
        ESI_LOG("Received a NULL response BufferStack\n");
        // This cannot recurse again, because the error page always contains the end of a head.
        return sendResponse(client, createErrorBS("400 Bad Request").get());
    }
    sendHead(client, MessageHead::parse(response->toString(0, headLength)));
    // The body starts after the four bytes of the empty line: a head of 120 bytes puts it at 124.
    client.finish(*response, headLength + static_cast<int>(kEndOfHead.size()));
}

void passThrough(ClientRequest& client, MessageHead head, OriginResponse& origin)
{
    // A failure here still leaves as ProxyError, with nothing sent, so the caller can answer with
    // an error.
    std::string_view piece = origin.readBody();
    // The length is sent only if the origin declared one and the caller left the header in place.
    // Removing it from `head` is how a caller withholds the length.
    if (origin.declaredLength() && head.headers.has("Content-Length"))
        head.headers.set("Content-Length", std::to_string(*origin.declaredLength()));
    else
        head.headers.remove("Content-Length");
    sendHead(client, std::move(head));
    try {
        while (!piece.empty() && client.sendPiece(piece))
            piece = origin.readBody();
        client.finish(BufferStack(), 0);
    } catch (const ProxyError& error) {
        // The head is already out, so the error goes to the log and the connection is broken off,
        // which keeps a cut body from passing as complete.
        client.logError(error.logText());
        client.breakOff();
    }
}
