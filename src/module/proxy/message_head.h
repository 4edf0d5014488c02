#pragma once

#include "module/proxy/header_table.h"
#include "req_manager/http/http_status.h"

/// The end of the last header line, and the empty line after it.
constexpr std::string_view kEndOfHead = "\r\n\r\n";

/// The status line and the headers of a response.
struct MessageHead {
    /// Reads a block that this system has written itself.
    static MessageHead parse(std::string_view block);

    /// Takes status and reason from a line of the form "HTTP/#.# ###...".
    void setStatusLine(std::string_view line);

    /// As an HTTP/1.0 header block, with its empty line.
    std::string text() const;

    std::string_view contentType() const { return headers.get("Content-Type").value_or(""); }
    /// Whether the body is compressed or otherwise coded.
    bool hasContentEncoding() const;
    /// False for the statuses that never have a body.
    bool allowsBody() const;
    bool isRedirect() const { return HttpStatus::isRedirect(status); }

    int status = HttpStatus::Ok;
    std::string reason = "OK";
    HeaderTable headers;
};
