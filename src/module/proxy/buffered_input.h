#pragma once

#include "module/proxy/origin_stream.h"

#include <array>
#include <memory>
#include <string>

/// Reads a stream in lines and in pieces. A view lasts until the next call.
class BufferedInput {
public:
    using Clock = std::chrono::steady_clock;

    explicit BufferedInput(std::unique_ptr<OriginStream> stream)
        : m_stream(std::move(stream))
    {
    }
    BufferedInput(const BufferedInput&) = delete;
    BufferedInput& operator=(const BufferedInput&) = delete;

    /// The next line with its line feed. It lacks one when the stream ends first, or when it is cut at `limit` bytes.
    /// Nothing after an error or at the deadline.
    std::optional<std::string_view> readLine(std::size_t limit, Clock::time_point deadline);

    /// Between one and `limit` bytes; empty at the end; nothing after an error or at the deadline.
    std::optional<std::string_view> readPiece(std::size_t limit, Clock::time_point deadline);

    /// Puts back the line just read.
    void unreadLine();

private:
    /// False after an error. Leaves nothing unread only at the end.
    bool fill(Clock::time_point deadline);
    std::string_view take(std::size_t count);

    std::unique_ptr<OriginStream> m_stream;
    std::string m_line;
    std::string m_putBack;
    std::string_view m_unread;
    std::array<char, 128 * 1024> m_buffer; ///< Takes most answers in one read.
};
