/*
 * Reads a source of two segments, 5 and 7 bytes long, in pieces that do not match their borders.
 */
#include "xslt/engine/buffer_stack_in_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string read(BufferStackInStream& stream, std::size_t most)
{
    std::string bytes(most, '\0');
    // Cuts the buffer to the count returned, so a short read shows as a short string.
    bytes.resize(stream.readBytes(reinterpret_cast<XMLByte*>(bytes.data()), most));
    return bytes;
}

TEST(BufferStackInStream, ReadsAcrossSegments)
{
    BufferStack source;
    source.insert("01234", BufferStack::kEnd);
    source.insert("56789ab", BufferStack::kEnd);
    BufferStackInStream stream(source);

    EXPECT_EQ(read(stream, 4), "0123");
    EXPECT_EQ(read(stream, 0), "");
    // Takes the last byte of the first segment and three of the second.
    EXPECT_EQ(read(stream, 4), "4567");
    EXPECT_EQ(stream.curPos(), 8U);
    // Only 4 bytes are left of the 9 asked for.
    EXPECT_EQ(read(stream, 9), "89ab");
    EXPECT_EQ(read(stream, 4), "");
}

} // namespace
