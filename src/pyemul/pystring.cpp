/*
 * Copies a stretch of a buffer into a new string value, which is sized first and filled in place.
 */
#include "pyemul/pystring.h"

#include "utils/buffers/buffer_stack.h"

Ref<DString> pystring(const BufferStack& buffer, int offset, int length)
{
    FRAG_ASSERT(offset >= 0 && offset <= buffer.length() && length >= BufferStack::kEnd);
    // With 10 bytes, offset 7 and length 5, the string gets 3.
    const int rest = buffer.length() - offset;
    Ref<DString> string = DString::newUnfilled(length == BufferStack::kEnd ? rest : std::min(length, rest));
    if (string && string->isTrue())
        buffer.bincopy({string->data(), string->view().size()}, offset);
    return string;
}
