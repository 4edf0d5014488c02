/*
 * Stands in for an origin connection by handing out a fixed text piece by piece, ignoring writes
 * and timeouts. It only views the text, which must outlive the stream.
 */
#pragma once

#include "module/proxy/origin_stream.h"

#include <algorithm>

/// An origin that gives a text in pieces of one size.
class ScriptedStream final : public OriginStream {
public:
    ScriptedStream(std::string_view text, std::size_t pieceSize)
        : m_text(text)
        , m_pieceSize(pieceSize)
    {
    }

    void write(std::string_view, std::string_view, std::chrono::milliseconds) override {}

    std::optional<std::size_t> read(std::span<char> buffer, std::chrono::milliseconds) override
    {
        // With a piece size of 4, "abcdef" is read as "abcd", "ef" and then 0 for the end. The
        // piece size must be above zero, or the end seems to come at once.
        const std::size_t count = m_text.copy(buffer.data(), std::min(m_pieceSize, buffer.size()));
        m_text.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_text;
    std::size_t m_pieceSize;
};
