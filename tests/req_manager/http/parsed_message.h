#pragma once

#include "req_manager/http/http_parser.h"
#include "utils/buffers/buffer_stack.h"

#include <gtest/gtest.h>

/// The message that `head` spells, which is a first line and header lines without the empty line after them.
inline std::unique_ptr<HttpHeaders> parsedMessage(const std::string& head, HttpParser::Options options = {})
{
    HttpParser parser(BufferStack::NewBufferStack(head + "\r\n\r\n"), options);
    EXPECT_TRUE(parser.parse()) << head;
    return parser.takeHeaders();
}
