// The structure of a BufferStack and the operations that change it. Reading is in buffer_stack_reading.cpp.

#include "utils/buffers/buffer_stack.h"

#include "common/util/int32.h"
#include "common/util/invariant.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Blocks for copied bytes double in size while appends follow one another.
constexpr std::size_t kSmallestBlock = 128;
// Limits only the doubling: a single request above this size still gets a block large enough for
// it.
constexpr std::size_t kLargestGrownBlock = 32 * 1024;

} // namespace

/// The owner of the bytes that segments show. It deletes itself when the last of them goes.
class BufferStack::Data : public VCX::PooledObject<Data> {
public:
    /// For borrowed bytes, of which it owns nothing.
    Data() = default;

    explicit Data(std::string adopted)
        : m_adopted(std::move(adopted))
    {
    }

    explicit Data(std::size_t capacity)
        : m_writable(std::make_unique_for_overwrite<char[]>(capacity))
        , m_capacity(capacity)
    {
    }

    void incref() { m_references.fetch_add(1, std::memory_order_relaxed); }

    void release()
    {
        // `fetch_sub` returns the count before the subtraction, so 1 means that this was the last
        // reference. Acquire-release ordering makes the other threads' use of the block finish
        // before it is deleted.
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    bool isShared() const { return m_references.load(std::memory_order_acquire) > 1; }
    std::string_view adopted() const { return m_adopted; }
    std::span<char> writable() const { return {m_writable.get(), m_capacity}; }

private:
    // Starts at 0 because the first `StackNode` raises it to 1. A block must therefore be given to
    // a segment, or nothing would ever delete it.
    std::atomic<int> m_references = 0;
    std::string m_adopted;
    std::unique_ptr<char[]> m_writable;
    std::size_t m_capacity = 0;
};

BufferStack::StackNode::StackNode(Data& block, std::string_view window)
    : data(block)
    , bytes(window)
{
    data.incref();
}

BufferStack::StackNode::~StackNode()
{
    data.release();
}

BufferStack::BufferStack(std::string text)
{
    adopt(std::move(text));
}

// Shares the stretches between the escapes and steps over each escaped byte. With "ab\cd" and the
// escape 2 it appends 2 bytes, skips one, and appends the last 2, which gives "abcd". An escape
// out of order or past the range ends the loop, so `length - position` cannot turn negative, which
// `append` would take as "up to the end".
BufferStack::BufferStack(const BufferStack& source, int offset, int length, std::span<const int> escapes)
{
    length = source.lengthWithin(offset, length);
    Iterator cursor(source, offset);
    int position = 0;
    for (const int escape : escapes) {
        if (escape < position || escape >= length)
            break;
        append(cursor, escape - position);
        ++cursor;
        position = escape + 1;
    }
    append(cursor, length - position);
}

BufferStack::BufferStack(BufferStack&& other) noexcept
{
    splice(other, kEnd);
}

BufferStack& BufferStack::operator=(BufferStack&& other) noexcept
{
    // Taking the contents out first keeps them intact when a buffer is assigned to itself.
    BufferStack taken(std::move(other));
    clear();
    splice(taken, kEnd);
    return *this;
}

std::unique_ptr<BufferStack> BufferStack::NewBufferStack(std::string text)
{
    return std::make_unique<BufferStack>(std::move(text));
}

std::unique_ptr<BufferStack> BufferStack::Clone(int offset, int length, std::span<const int> escapes) const
{
    return std::make_unique<BufferStack>(*this, offset, length, escapes);
}

bool BufferStack::append(std::string_view bytes)
{
    if (bytes.empty())
        return true;
    if (!hasRoomFor(bytes.size()))
        return false;
    std::ranges::copy(bytes, prepareAppend(bytes.size()).begin());
    return commitAppend(bytes.size());
}

bool BufferStack::append(const BufferStack& source, int offset, int length)
{
    return insert(source, offset, length, kEnd);
}

bool BufferStack::append(Iterator& cursor, int length)
{
    // The segments are gathered apart from this buffer, so a cursor that walks this very buffer
    // does not run into what is being appended, and a refused splice adds nothing.
    BufferStack shared;
    for (int wanted = length < 0 ? kInt32Max : length; wanted > 0 && !cursor.atEnd();) {
        // Read before `takeRun`, which may move the cursor on to a segment of another block.
        Data& block = cursor.m_node->data;
        const std::string_view run = cursor.takeRun(wanted);
        shared.appendNode(block, run);
        wanted -= static_cast<int>(run.size());
    }
    return splice(shared, kEnd);
}

bool BufferStack::appendAndRemove(BufferStack& other)
{
    return splice(other, kEnd);
}

// Reuses the space behind the last segment if it suffices, else starts a block. After an unshared
// block of 128 bytes the next has 256; after a shared, adopted or borrowed one the size starts
// again at 128. The new segment is empty until `commitAppend` widens it.
std::span<char> BufferStack::prepareAppend(std::size_t size)
{
    if (!m_last || spareRoom().size() < size) {
        const bool growing = m_last && !m_last->data.isShared();
        const std::size_t doubled = growing ? 2 * m_last->data.writable().size() : 0;
        auto* block = new Data(std::max(size, std::clamp(doubled, kSmallestBlock, kLargestGrownBlock)));
        appendNode(*block, {block->writable().data(), 0});
    }
    return spareRoom();
}

bool BufferStack::commitAppend(std::size_t written)
{
    const bool fits = hasRoomFor(written);
    if (fits) {
        m_last->bytes = {m_last->bytes.data(), m_last->bytes.size() + written};
        m_totalLength += static_cast<int>(written);
    }
    // Only a segment fresh from `prepareAppend` can be empty here. It is dropped when nothing was
    // written or the bytes did not fit, so that no empty segment stays in the chain.
    if (m_last->bytes.empty())
        dropLastNode();
    return fits;
}

bool BufferStack::insert(std::string_view borrowed, int offset)
{
    if (!hasRoomFor(borrowed.size()))
        return false;
    BufferStack piece;
    if (!borrowed.empty())
        piece.appendNode(*new Data, borrowed);
    return splice(piece, offset);
}

bool BufferStack::insertCopy(std::string_view bytes, int offset)
{
    return offset == kEnd ? append(bytes) : insertOwned(std::string(bytes), offset);
}

bool BufferStack::insertOwned(std::string text, int offset)
{
    // Checked before `appendNode`, which narrows the size to an int.
    if (!hasRoomFor(text.size()))
        return false;
    BufferStack piece;
    if (!text.empty()) {
        auto* block = new Data(std::move(text));
        // The view must come from the string inside the block: a short string keeps its bytes
        // within itself, so a view taken before the move would not follow them.
        piece.appendNode(*block, block->adopted());
    }
    return splice(piece, offset);
}

bool BufferStack::insert(const BufferStack& source, int sourceOffset, int length, int offset)
{
    // The range is shared before anything is split, so `source` may be this buffer.
    BufferStack shared(source, sourceOffset, length);
    return splice(shared, offset);
}

bool BufferStack::remove(int offset, int length)
{
    return !extractNodes(offset, length).empty();
}

std::unique_ptr<BufferStack> BufferStack::extract(int offset, int length)
{
    BufferStack cut = extractNodes(offset, length);
    return cut.empty() ? nullptr : std::make_unique<BufferStack>(std::move(cut));
}

void BufferStack::clear()
{
    while (m_last)
        dropLastNode();
}

std::string_view BufferStack::flatten()
{
    // Both pointers are equal for a single segment and, being null, for an empty buffer; neither
    // needs a copy.
    if (m_first != m_last)
        *this = BufferStack(toString());
    return Iterator(*this).run();
}

bool BufferStack::hasRoomFor(std::size_t size) const
{
    // Subtracts from the limit instead of adding to the total, which could overflow.
    return size <= static_cast<std::size_t>(kInt32Max - m_totalLength);
}

// Of 10 bytes, offset 7 leaves 3: `kEnd` and 5 both give 3, while 2 stays 2.
int BufferStack::lengthWithin(int offset, int length) const
{
    if (offset < 0 || offset >= m_totalLength || length < kEnd)
        return 0;
    const int rest = m_totalLength - offset;
    return length == kEnd ? rest : std::min(length, rest);
}

BufferStack::StackNode* BufferStack::findCorrectNode(int& offset) const
{
    // With segments of 3 and 4 bytes, offset 5 becomes 2 in the second.
    StackNode* node = m_first;
    for (; node && offset >= std::ssize(node->bytes); node = node->next)
        offset -= static_cast<int>(node->bytes.size());
    return node;
}

BufferStack::StackNode* BufferStack::splitAt(int offset)
{
    if (offset == kEnd || offset >= m_totalLength)
        return nullptr;
    FRAG_ASSERT(offset >= 0);
    StackNode* node = findCorrectNode(offset);
    if (offset == 0)
        return node;

    // Both halves refer to the same block, so it counts as shared and `spareRoom` offers none of
    // it while both exist.
    auto* rest = new StackNode(node->data, node->bytes.substr(offset));
    node->bytes = node->bytes.substr(0, offset);
    // Has to come first, because the next join overwrites `node->next`.
    join(rest, node->next);
    join(node, rest);
    return rest;
}

void BufferStack::join(StackNode* first, StackNode* second)
{
    (first ? first->next : m_first) = second;
    (second ? second->previous : m_last) = first;
}

void BufferStack::appendNode(Data& block, std::string_view window)
{
    auto* node = new StackNode(block, window);
    join(m_last, node);
    join(node, nullptr);
    m_totalLength += static_cast<int>(window.size());
}

void BufferStack::dropLastNode()
{
    const std::unique_ptr<StackNode> node(m_last);
    // For the only segment both arguments are null, which resets `m_first` and `m_last` together.
    join(node->previous, nullptr);
    m_totalLength -= static_cast<int>(node->bytes.size());
}

std::span<char> BufferStack::spareRoom() const
{
    // What lies behind the last segment is free only if no other segment shows the block.
    const std::span<char> block = m_last->data.writable();
    if (block.empty() || m_last->data.isShared())
        return {};
    // Measured from where the window ends, since after a cut it may start in the middle of the
    // block.
    return block.subspan(m_last->bytes.data() + m_last->bytes.size() - block.data());
}

bool BufferStack::splice(BufferStack& other, int offset)
{
    FRAG_ASSERT(&other != this);
    if (other.empty())
        return true;
    if (!hasRoomFor(other.m_totalLength))
        return false;

    StackNode* after = splitAt(offset);
    // Uses `after->previous` before the next join replaces it. Inserting "bc" at 1 into "ad" links
    // "a", "bc" and "d". The exchanges leave `other` empty, so its destructor does not delete
    // segments that now belong here.
    join(after ? after->previous : m_last, std::exchange(other.m_first, nullptr));
    join(std::exchange(other.m_last, nullptr), after);
    m_totalLength += std::exchange(other.m_totalLength, 0);
    return true;
}

BufferStack BufferStack::extractNodes(int offset, int length)
{
    BufferStack cut;
    length = lengthWithin(offset, length);
    if (length == 0)
        return cut;

    StackNode* first = splitAt(offset);
    StackNode* after = splitAt(offset + length);
    // Found after both splits, as the second may divide `first` itself when the range lies within
    // one segment.
    StackNode* last = after ? after->previous : m_last;
    // Closes the gap while `first->previous` still points into this chain; the joins on `cut`
    // reset the outer links of the piece.
    join(first->previous, after);
    m_totalLength -= length;

    cut.join(nullptr, first);
    cut.join(last, nullptr);
    cut.m_totalLength = length;
    return cut;
}
