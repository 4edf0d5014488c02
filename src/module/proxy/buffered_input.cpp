/*
 * Hands out a stream's bytes as lines or pieces from one buffer. m_unread is the part not yet
 * handed out, and the stream is read again only when it is empty. Lines are gathered in m_line, as
 * they may span several reads.
 */
#include "module/proxy/buffered_input.h"

std::optional<std::string_view> BufferedInput::readLine(std::size_t limit, Clock::time_point deadline)
{
    m_line.clear();
    while (m_line.size() < limit && !m_line.ends_with('\n')) {
        if (!fill(deadline))
            return std::nullopt;
        if (m_unread.empty())
            break;
        // Without a line feed, find gives npos and the minimum picks the last byte. "ab\ncd" gives
        // 3, "abcde" gives 5.
        const std::size_t lineEnd = std::min(m_unread.find('\n'), m_unread.size() - 1) + 1;
        m_line += take(std::min(lineEnd, limit - m_line.size()));
    }
    return m_line;
}

std::optional<std::string_view> BufferedInput::readPiece(std::size_t limit, Clock::time_point deadline)
{
    return fill(deadline) ? std::optional(take(limit)) : std::nullopt;
}

void BufferedInput::unreadLine()
{
    // The text is complete before it is assigned, because m_unread may itself point into
    // m_putBack.
    m_putBack = std::string(m_line).append(m_unread);
    m_unread = m_putBack;
}

bool BufferedInput::fill(Clock::time_point deadline)
{
    if (!m_unread.empty())
        return true;
    // Rounded up, so that a remaining fraction of a millisecond does not count as the deadline.
    const auto timeLeft = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const auto count = timeLeft.count() > 0 ? m_stream->read(m_buffer, timeLeft) : std::nullopt;
    m_unread = {m_buffer.data(), count.value_or(0)};
    return count.has_value();
}

std::string_view BufferedInput::take(std::size_t count)
{
    const std::string_view taken = m_unread.substr(0, count);
    m_unread.remove_prefix(taken.size());
    return taken;
}
