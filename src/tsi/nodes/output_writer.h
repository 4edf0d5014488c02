#pragma once

#include <cstdint>
#include <functional>

class BufferStack;
class DObject;

namespace OldTSI {

/// Takes a list or dictionary that is written before the page is serialized, in place of its text, which the page may
/// still change; gives the buffer in which writing goes on.
using ValueKeeper = std::function<BufferStack&(DObject& value)>;

/// Collects what nodes serialize, at the end of a buffer.
class OutputWriter {
public:
    /// The text of values is copied, and a loop can write one any number of times. So `copiedBytes` counts the copies
    /// against the size ceiling, across all writers that are given the same counter. With a `keeper`, lists and
    /// dictionaries go to it.
    OutputWriter(BufferStack& target, uint64_t& copiedBytes, bool debugging = false, ValueKeeper keeper = {})
        : m_target(&target)
        , m_copiedBytes(copiedBytes)
        , m_debugging(debugging)
        , m_keeper(std::move(keeper))
    {
    }

    /// Shares the blocks of `text`.
    void write(const BufferStack& text);
    /// Leaves `text` empty.
    void take(BufferStack& text);
    /// Writes the text form of `value`; nothing for null, for `Py_None` and for a value that has none.
    void writeValue(DObject* value);

    /// Whether anything has been written, be it an empty text.
    bool wasWritten() const { return m_written; }
    bool isDebugging() const { return m_debugging; }

private:
    bool admits(int length);

    BufferStack* m_target;
    uint64_t& m_copiedBytes;
    bool m_debugging;
    ValueKeeper m_keeper;
    bool m_written = false;
};

} // namespace OldTSI
