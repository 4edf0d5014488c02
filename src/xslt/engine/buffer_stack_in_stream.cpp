/*
 * Copies the buffer out run by run until the request is met or the cursor reaches the end, where
 * it returns 0.
 */
#include "xslt/engine/buffer_stack_in_stream.h"

XMLSize_t BufferStackInStream::readBytes(XMLByte* toFill, XMLSize_t maxToRead)
{
    XMLSize_t count = 0;
    while (count < maxToRead && !m_cursor.atEnd()) {
        const std::size_t copied = m_cursor.run().copy(reinterpret_cast<char*>(toFill + count), maxToRead - count);
        m_cursor += static_cast<int>(copied);
        count += copied;
    }
    return count;
}
