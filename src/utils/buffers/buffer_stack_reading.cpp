// The operations of a BufferStack that only read it.

#include "common/util/invariant.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/text/ascii.h"

#include <algorithm>
#include <cstdint>

namespace {

using Iterator = BufferStack::Iterator;

int sortValue(char c, bool caseSensitive)
{
    return static_cast<unsigned char>(caseSensitive ? c : ascii::toLower(c));
}

/// `nextOther` yields the other side byte by byte.
template <class NextByte>
int compare(Iterator cursor, NextByte nextOther, int count, bool caseSensitive)
{
    for (; count > 0; --count, ++cursor) {
        if (cursor.atEnd())
            return -1;
        const int difference = sortValue(*cursor, caseSensitive) - sortValue(nextOther(), caseSensitive);
        if (difference != 0 || *cursor == '\0')
            return difference;
    }
    return 0;
}

int compareWithText(Iterator cursor, std::string_view text, int count, bool caseSensitive)
{
    std::size_t at = 0;
    return compare(
        cursor, [&] { return at < text.size() ? text[at++] : '\0'; }, count, caseSensitive);
}

/// A buffer that matches but goes on sorts last.
int compareLengths(int comparison, int rest, int compared)
{
    return comparison != 0 ? comparison : rest > compared;
}

} // namespace

Iterator& Iterator::operator+=(int count)
{
    while (count > 0 && !atEnd())
        count -= static_cast<int>(takeRun(count).size());
    return *this;
}

std::string_view Iterator::takeRun(int limit)
{
    const std::string_view taken = m_rest.substr(0, limit);
    m_rest.remove_prefix(taken.size());
    m_offset += static_cast<int>(taken.size());
    if (m_rest.empty() && m_node && m_node->next) {
        m_node = m_node->next;
        m_rest = m_node->bytes;
    }
    return taken;
}

std::string Iterator::take(int count)
{
    std::string text;
    while (std::ssize(text) < count && !atEnd())
        text += takeRun(count - static_cast<int>(text.size()));
    return text;
}

char BufferStack::operator[](int offset) const
{
    FRAG_ASSERT(offset >= 0 && offset < m_totalLength);
    const StackNode* node = findCorrectNode(offset);
    return node->bytes[offset];
}

std::string BufferStack::toString(int offset, int length) const
{
    std::string text(lengthWithin(offset, length), '\0');
    bincopy(text, offset);
    return text;
}

std::string_view BufferStack::view(std::string& scratch) const
{
    if (m_first == m_last)
        return Iterator(*this).run();
    return scratch = toString();
}

int BufferStack::bincopy(std::span<char> destination, int offset) const
{
    const int length = lengthWithin(offset, saturateToInt32(std::ssize(destination)));
    Iterator cursor(*this, offset);
    for (int copied = 0; copied < length;) {
        const std::string_view run = cursor.takeRun(length - copied);
        copied += static_cast<int>(run.copy(&destination[copied], run.size()));
    }
    return length;
}

std::optional<std::string> BufferStack::strdup(int offset, int length, bool nullWhenEmpty) const
{
    if (empty() ? nullWhenEmpty : length == 0)
        return std::nullopt;
    std::string text = toString(offset, length);
    text.resize(ascii::upToNul(text).size());
    return text;
}

int BufferStack::atoi(int offset, int length) const
{
    const int end = offset + lengthWithin(offset, length);
    Iterator cursor(*this, offset);
    const bool negative = *cursor == '-';
    if (negative)
        ++cursor;
    uint32_t value = 0;
    for (; cursor.offset() < end && ascii::isDigit(*cursor); ++cursor)
        value = value * 10 + (*cursor - '0');
    return wrapToInt32(negative ? -value : value);
}

int BufferStack::strncmp(std::string_view text, int count, int offset) const
{
    return empty() ? -1 : compareWithText(Iterator(*this, offset), text, count, /* caseSensitive */ true);
}

int BufferStack::strncasecmp(std::string_view text, int count, int offset) const
{
    return empty() ? -1 : compareWithText(Iterator(*this, offset), text, count, /* caseSensitive */ false);
}

int BufferStack::strcmp(std::string_view text, int offset) const
{
    const int count = static_cast<int>(text.size());
    return compareLengths(strncmp(text, count, offset), m_totalLength - offset, count);
}

int BufferStack::strcasecmp(std::string_view text, int offset) const
{
    const int count = static_cast<int>(text.size());
    return compareLengths(strncasecmp(text, count, offset), m_totalLength - offset, count);
}

int BufferStack::bufncmp(const BufferStack& other, int count, int offset, int otherOffset) const
{
    if (empty())
        return other.empty() ? 0 : -1;
    Iterator otherCursor(other, otherOffset);
    const auto nextOther = [&] { return otherCursor.takeRun(1).front(); };
    return compare(Iterator(*this, offset), nextOther, other.lengthWithin(otherOffset, count),
                   /* caseSensitive */ true);
}

int BufferStack::bufcmp(const BufferStack& other, int offset, int otherOffset) const
{
    const int count = other.lengthWithin(otherOffset, kEnd);
    return compareLengths(bufncmp(other, count, offset, otherOffset), m_totalLength - offset, count);
}

int BufferStack::strstr(std::string_view text, int offset, bool caseSensitive) const
{
    for (Iterator cursor(*this, offset); !cursor.atEnd(); ++cursor) {
        const bool mayMatch = text.empty() || ascii::toLower(*cursor) == ascii::toLower(text.front());
        if (mayMatch && compareWithText(cursor, text, static_cast<int>(text.size()), caseSensitive) == 0)
            return cursor.offset();
    }
    return kNotFound;
}

int rev_strcmp(std::string_view text, std::string_view tail)
{
    if (tail.size() > text.size())
        return 1;
    return std::clamp(text.substr(text.size() - tail.size()).compare(tail), -1, 1);
}
