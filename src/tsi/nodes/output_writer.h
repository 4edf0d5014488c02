#pragma once

#include <cstdint>

class BufferStack;
class DObject;

namespace OldTSI {

/// Collects what nodes serialize, at the end of a buffer.
class OutputWriter {
public:
    /// The text of values is copied, and a loop can write one any number of times. So `copiedBytes` counts the copies
    /// against the size ceiling, across all writers that are given the same counter.
    OutputWriter(BufferStack& target, uint64_t& copiedBytes, bool debugging = false)
        : m_target(target)
        , m_copiedBytes(copiedBytes)
        , m_debugging(debugging)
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

    BufferStack& m_target;
    uint64_t& m_copiedBytes;
    bool m_debugging;
    bool m_written = false;
};

} // namespace OldTSI
