/*
 * Wraps `BufferStack` and its iterator in plain functions that C can call, passing both as opaque
 * pointers. Results become C values: 0 or -1 for success, and a pointer with a separate length for
 * a segment. The caller owns what the two `new` functions return.
 */
#include "utils/buffers/buffer_stack_c.h"

#include "utils/buffers/buffer_stack.h"

struct SegmentIterator {
    BufferStack::Iterator position;
};

cbs* newBufferStack()
{
    return BufferStack::NewBufferStack().release();
}

int cbsLength(const cbs* buffer)
{
    return buffer->length();
}

int cbsInsertCopy(cbs* buffer, const char* text, int length, int offset)
{
    if (!text)
        return -1;
    return buffer->insertCopy(length < 0 ? std::string_view(text) : std::string_view(text, length), offset) ? 0 : -1;
}

int cbsMemCpy(const cbs* buffer, char* destination, int offset, int length)
{
    // `destination` needs one byte more than this room, for the NUL written below.
    const std::size_t room = length == BufferStack::kEnd ? buffer->length() - offset : length;
    const int copied = buffer->bincopy({destination, room}, offset);
    destination[copied] = '\0';
    return copied;
}

csi* newSegmentIterator(const cbs* buffer)
{
    return new SegmentIterator{BufferStack::Iterator(*buffer)};
}

void delSegmentIterator(csi* iterator)
{
    delete iterator;
}

void csiIncrement(csi* iterator)
{
    // Advancing by all that is left of the segment lands on the start of the next, or at the end.
    iterator->position += csiGetBufLength(iterator);
}

int csiIsEnd(const csi* iterator)
{
    return iterator->position.atEnd();
}

const char* csiGetBuffer(const csi* iterator)
{
    return iterator->position.run().data();
}

int csiGetBufLength(const csi* iterator)
{
    return static_cast<int>(iterator->position.run().size());
}

const char* csiGetBuf(const csi* iterator, int* length)
{
    *length = csiGetBufLength(iterator);
    return csiGetBuffer(iterator);
}
