#pragma once

// BufferStack for a host written in C. Lengths and offsets are those of the class; -1 as the length of a text means
// up to its NUL. A buffer is given up with `delBufferStack` of the scheduler.

#ifdef __cplusplus
class BufferStack;
using cbs = BufferStack;
extern "C" {
#else
typedef struct BufferStack cbs;
#endif

/// Walks the segments of a buffer, which must neither change nor go away meanwhile.
typedef struct SegmentIterator csi;

cbs* newBufferStack(void);
int cbsLength(const cbs* buffer);
/// 0, or -1 for a null text and for one that the buffer has no room for.
int cbsInsertCopy(cbs* buffer, const char* text, int length, int offset);
/// Copies a range and a NUL after it, and returns the length of the range.
int cbsMemCpy(const cbs* buffer, char* destination, int offset, int length);

csi* newSegmentIterator(const cbs* buffer);
void delSegmentIterator(csi* iterator);
void csiIncrement(csi* iterator);
int csiIsEnd(const csi* iterator);
/// The bytes of the current segment, with no NUL after them.
const char* csiGetBuffer(const csi* iterator);
int csiGetBufLength(const csi* iterator);
const char* csiGetBuf(const csi* iterator, int* length);

#ifdef __cplusplus
}
#endif
