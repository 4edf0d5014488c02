#pragma once

#include "utils/allocators/pooled_object.h"
#include "utils/buffers/buffer_stack.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <vector>

namespace VCX::ESI {

/// Output with places kept in it. A child stream stands where it was inserted, so what is written to it later still
/// comes out before the text that followed. A locked stream takes no more text and gives none.
///
/// A stream owns its children, and lives on its request's worker. Only `print` recurses.
class OutputStream : public PooledObject<OutputStream> {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    ~OutputStream();

    void insertCopy(std::string_view text);
    /// Shares the blocks of `text`.
    void insert(const BufferStack& text);

    /// Keeps a place at the end. The child is locked when this stream is.
    OutputStream& insertChildStream();

    /// Gives up the place kept last and takes its text, unless it holds places itself. Nothing may have been written
    /// behind it, and nobody may refer to it any more.
    void mergeLastChild();

    /// Drops the text of this stream and of all below it, and locks them.
    void clearAndLock();
    bool isLocked() const { return m_locked; }

    /// Whether the stream still holds a place in another.
    bool isAttached() const { return m_parent != nullptr; }

    /// Gives the place of this attached stream to `with`, or to nothing, and hands this stream over.
    std::unique_ptr<OutputStream> replaceBy(std::unique_ptr<OutputStream> with);

    /// The bytes in this stream and in all below it.
    int64_t size() const { return m_size; }
    /// The size of the outermost stream that this one stands in.
    int64_t sizeOfTree() const;

    /// Moves all text out, in order. For a stream that stands in no other, once.
    BufferStack finalize();

    /// For developers: the streams, their nodes and the beginning of each text.
    void print(std::ostream& out, int indent = 0) const;

private:
    /// A kept place and the text before it.
    struct StreamNode {
        BufferStack text;
        std::unique_ptr<OutputStream> child; ///< Null once the place has been cut out.
    };

    void grow(int64_t bytes);

    std::vector<StreamNode> m_nodes;
    BufferStack m_tail; ///< The text after the last place.
    OutputStream* m_parent = nullptr;
    std::size_t m_indexInParent = 0;
    int64_t m_size = 0;
    bool m_locked = false;
};

} // namespace VCX::ESI
