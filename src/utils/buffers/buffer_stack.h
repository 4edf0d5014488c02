#pragma once

#include "utils/allocators/pooled_object.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// A byte sequence held as a chain of segments, each a window onto a shared, counted block. Sharing, moving and
/// cutting ranges never copy bytes, and bytes never change or move while a segment shows them.
///
/// One thread changes a buffer at a time; any number may read one that nobody changes, and buffers that share blocks
/// may live on different threads. Offsets count bytes from the start of the whole buffer. Finding one walks the
/// segments, so a loop over many offsets uses an `Iterator`. A range that runs past the end is cut at the end.
/// The total stays within 32 bits: an append or insert that would exceed them returns false and changes nothing.
class BufferStack : public VCX::PooledObject<BufferStack> {
    class Data;
    struct StackNode;

public:
    class Iterator;
    class Segments;

    /// As a length: up to the end. As the place of an insert: after the last byte.
    static constexpr int kEnd = -1;
    static constexpr int kNotFound = -1;

    BufferStack() = default;
    /// Takes the string over without copying its bytes.
    explicit BufferStack(std::string text);
    /// Shares a range of `source`, less the bytes at `escapes`: rising positions, counted from `offset`.
    BufferStack(const BufferStack& source, int offset, int length = kEnd, std::span<const int> escapes = {});
    /// Both leave `other` empty.
    BufferStack(BufferStack&& other) noexcept;
    BufferStack& operator=(BufferStack&& other) noexcept;
    ~BufferStack() { clear(); }

    static std::unique_ptr<BufferStack> NewBufferStack(std::string text = {});
    /// A new buffer that shares a range of this one.
    std::unique_ptr<BufferStack> Clone(int offset = 0, int length = kEnd, std::span<const int> escapes = {}) const;

    int length() const { return m_totalLength; }
    bool empty() const { return m_totalLength == 0; }

    // Appending. None of these walks this buffer.

    /// Copies. Small pieces share a block, so many appends take amortised constant time each.
    bool append(std::string_view bytes);
    /// Takes the string over without copying its bytes.
    bool adopt(std::string text) { return insertOwned(std::move(text), kEnd); }
    /// Shares a range of `source`, which may be this buffer.
    bool append(const BufferStack& source, int offset = 0, int length = kEnd);
    /// Shares `length` bytes from `cursor` on, and moves `cursor` past them.
    bool append(Iterator& cursor, int length);
    /// Moves the segments of `other` here and leaves it empty.
    bool appendAndRemove(BufferStack& other);

    /// Room for at least `size` bytes at the end, to be filled in place, as by `read`. `commitAppend` then says how
    /// many were written, which may be 0; nothing else may touch the buffer in between.
    std::span<char> prepareAppend(std::size_t size);
    bool commitAppend(std::size_t written);

    // Inserting, so that the first new byte lands at `offset`. `kEnd`, or any offset past the last byte, appends.

    /// Shows the caller's bytes without copying them: they must outlive every buffer that comes to share them.
    bool insert(std::string_view borrowed, int offset);
    bool insertCopy(std::string_view bytes, int offset);
    bool insertOwned(std::string text, int offset);
    bool insert(const BufferStack& source, int sourceOffset, int length, int offset);

    // Cutting. A range is refused (false, or null) when its offset is outside the buffer or its length is 0.

    bool remove(int offset, int length);
    std::unique_ptr<BufferStack> extract(int offset, int length);
    std::unique_ptr<BufferStack> split(int offset) { return extract(offset, kEnd); }
    void clear();

    // Reading. A view or an iterator lasts until the buffer is next changed.

    /// `for (std::string_view segment : buffer.segments())`. No segment is empty.
    Segments segments() const;
    /// `offset` must lie inside the buffer.
    char operator[](int offset) const;
    /// A copy of a range, NULs included.
    std::string toString(int offset = 0, int length = kEnd) const;
    /// All bytes in one piece: in place when there is one segment, else copied into `scratch`.
    std::string_view view(std::string& scratch) const;
    /// All bytes in one piece, after replacing several segments by one.
    std::string_view flatten();
    /// Copies as much from `offset` on as fits `destination`, and returns how much that was. Adds no NUL.
    int bincopy(std::span<char> destination, int offset) const;
    /// A range as C text: up to its first NUL. Length 0 gives nothing; an empty buffer gives "", whatever the range,
    /// unless `nullWhenEmpty`.
    std::optional<std::string> strdup(int offset, int length, bool nullWhenEmpty = false) const;
    /// The value of an optional '-' and decimal digits, with no space or '+' before them. Overflow wraps.
    int atoi(int offset, int length) const;

    // Comparing, as the C functions do: negative when the buffer sorts first or ends too early, and finished at a NUL
    // that both sides have. An empty buffer sorts before every text, even "".

    /// The first `count` bytes of `text` against the buffer from `offset` on.
    int strncmp(std::string_view text, int count, int offset) const;
    int strncasecmp(std::string_view text, int count, int offset) const;
    /// All of `text` against all from `offset` on.
    int strcmp(std::string_view text, int offset = 0) const;
    int strcasecmp(std::string_view text, int offset = 0) const;
    /// At most `count` bytes, and no more than `other` has from `otherOffset` on.
    int bufncmp(const BufferStack& other, int count, int offset, int otherOffset) const;
    int bufcmp(const BufferStack& other, int offset = 0, int otherOffset = 0) const;
    /// The first offset, from `offset` on, at which all of `text` stands; else `kNotFound`.
    int strstr(std::string_view text, int offset = 0, bool caseSensitive = true) const;

private:
    /// One segment. It holds a reference on its block.
    struct StackNode : VCX::PooledObject<StackNode> {
        StackNode(Data& block, std::string_view window);
        StackNode(const StackNode&) = delete;
        ~StackNode();

        Data& data;
        std::string_view bytes;
        StackNode* next = nullptr;
        StackNode* previous = nullptr;
    };

    bool hasRoomFor(std::size_t size) const;
    int lengthWithin(int offset, int length) const;
    /// The segment that holds byte `offset`, which becomes the offset within it; null past the end.
    StackNode* findCorrectNode(int& offset) const;
    /// The segment that starts at `offset`, split off if need be; null at the end.
    StackNode* splitAt(int offset);
    /// Makes `second` follow `first`; a null stands for that end of the chain.
    void join(StackNode* first, StackNode* second);
    void appendNode(Data& block, std::string_view window);
    void dropLastNode();
    std::span<char> spareRoom() const;
    bool splice(BufferStack& other, int offset);
    BufferStack extractNodes(int offset, int length);

    StackNode* m_first = nullptr;
    StackNode* m_last = nullptr;
    int m_totalLength = 0;
};

/// A byte cursor that moves forward in constant time per segment. Copies are independent.
class BufferStack::Iterator {
public:
    Iterator() = default;
    explicit Iterator(const BufferStack& buffer, int offset = 0)
        : m_node(buffer.m_first)
        , m_rest(m_node ? m_node->bytes : std::string_view())
    {
        *this += offset;
    }

    bool atEnd() const { return m_rest.empty(); }
    /// Counted from the start of the buffer; its length at the end.
    int offset() const { return m_offset; }
    /// NUL at the end.
    char operator*() const { return atEnd() ? '\0' : m_rest.front(); }
    /// The bytes from here to the end of the segment; empty only at the end of the buffer.
    std::string_view run() const { return m_rest; }

    /// Both stop at the end.
    Iterator& operator+=(int count);
    Iterator& operator++()
    {
        if (m_rest.size() <= 1)
            return *this += 1;
        m_rest.remove_prefix(1);
        ++m_offset;
        return *this;
    }

    /// Moves past, and returns, at most `limit` bytes of `run()`.
    std::string_view takeRun(int limit);
    /// Moves past, and copies, the next `count` bytes.
    std::string take(int count);

private:
    friend class BufferStack;

    const StackNode* m_node = nullptr;
    std::string_view m_rest;
    int m_offset = 0;
};

class BufferStack::Segments {
public:
    explicit Segments(const StackNode* node)
        : m_node(node)
    {
    }

    Segments begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    std::string_view operator*() const { return m_node->bytes; }
    Segments& operator++() { return *this = Segments(m_node->next); }
    bool operator==(std::default_sentinel_t) const { return !m_node; }

private:
    const StackNode* m_node;
};

inline BufferStack::Segments BufferStack::segments() const
{
    return Segments(m_first);
}

/// Compares the end of `text` with `tail`, as plain bytes: 0 when `text` ends with it, 1 when `text` is the shorter.
int rev_strcmp(std::string_view text, std::string_view tail);
