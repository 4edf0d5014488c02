#pragma once

// Writing to the client. The headers that are meant for the edge itself never reach it.

#include "module/client_request.h"
#include "module/proxy/origin_response.h"
#include "utils/buffers/buffer_stack.h"

/// A whole response that is the module's own error page for a status such as "400 Bad Request".
std::unique_ptr<BufferStack> createErrorBS(std::string_view status);

/// The status of the page that stands for a document with too many redirects.
constexpr std::string_view kRedirectsExhausted = "404 Not found";

/// Writes a whole response of the engine's or the module's making; for null, the page "400 Bad Request".
void sendResponse(ClientRequest& client, const BufferStack* response);

/// Writes `head`, and then the origin's body as it arrives. A failure before the first byte of it is thrown as
/// ProxyError; after that it drops the client's connection.
void passThrough(ClientRequest& client, MessageHead head, OriginResponse& origin);
