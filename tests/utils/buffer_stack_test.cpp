/*
 * Tests BufferStack, a byte string kept as a chain of segments whose bytes several buffers can
 * share, through its C++ and C interfaces. A random editor applies the same steps to a buffer and
 * to a std::string and compares the two after each. The remaining tests cover what a string cannot
 * show: segment boundaries, shared addresses, the length limit and use from several threads.
 */
#include "utils/buffers/buffer_stack.h"
#include "utils/buffers/buffer_stack_c.h"

#include <gmock/gmock.h>
#include <random>
#include <thread>

using namespace std::literals;
using testing::ElementsAre;

namespace {

// As a length this means up to the end. The random test also passes it to std::string as a count,
// and relies on its conversion to a huge size_t there.
constexpr int kEnd = BufferStack::kEnd;

/// One segment for each piece.
BufferStack bufferOf(std::initializer_list<std::string_view> pieces)
{
    BufferStack buffer;
    for (const std::string_view piece : pieces)
        buffer.adopt(std::string(piece));
    return buffer;
}

// The views point into the buffer's blocks, so they must not be used after the last buffer that
// shares those bytes is gone.
std::vector<std::string_view> segmentsOf(const BufferStack& buffer)
{
    std::vector<std::string_view> segments;
    for (const std::string_view segment : buffer.segments())
        segments.push_back(segment);
    return segments;
}

/// A buffer, and a plain string that goes through the same steps.
struct Mirrored {
    BufferStack buffer;
    std::string text;
};

// The seed is fixed, so a failing step number leads to the same edits on the next run.
class RandomEditor {
public:
    void edit(Mirrored& target, Mirrored& other)
    {
        const int size = target.buffer.length();
        const int offset = upTo(size);
        // One time in nine the length is kEnd. Otherwise it is 0 to 60 and may run past the end,
        // where both sides must clip it.
        const int length = upTo(8) == 0 ? kEnd : upTo(60);
        // The offset may equal the size. Such a range, or one of length 0, is empty: remove then
        // returns false, and split and extract return null.
        const bool validRange = offset < size && length != 0;
        const std::string piece = randomText();

        switch (upTo(7)) {
        case 0:
            target.buffer.append(piece);
            target.text += piece;
            break;
        case 1:
            target.buffer.insertCopy(piece, offset);
            target.text.insert(offset, piece);
            break;
        case 2: {
            // One time in four the buffer is inserted into itself, which must read the source as
            // it was before the edit.
            const Mirrored& source = upTo(3) == 0 ? target : other;
            const int from = upTo(source.buffer.length());
            target.buffer.insert(source.buffer, from, length, offset);
            target.text.insert(offset, source.text.substr(from, length));
            break;
        }
        case 3:
            ASSERT_EQ(target.buffer.remove(offset, length), validRange);
            target.text.erase(offset, length);
            break;
        case 4: {
            const auto cut = length == kEnd ? target.buffer.split(offset) : target.buffer.extract(offset, length);
            ASSERT_EQ(cut != nullptr, validRange);
            if (cut)
                other.buffer.appendAndRemove(*cut);
            // For an empty range substr gives "", so the string needs no check to match the null
            // case.
            other.text += target.text.substr(offset, length);
            target.text.erase(offset, length);
            break;
        }
        case 5:
            // Up to 200 more bytes are reserved than written. Only the committed size may become
            // part of the buffer.
            piece.copy(target.buffer.prepareAppend(piece.size() + upTo(200)).data(), piece.size());
            target.buffer.commitAppend(piece.size());
            target.text += piece;
            break;
        case 6: ASSERT_EQ(target.buffer.Clone(offset, length)->flatten(), target.text.substr(offset, length)); break;
        default: ASSERT_EQ(target.buffer.toString(offset, length), target.text.substr(offset, length));
        }
    }

private:
    // Both bounds are included, so upTo(7) picks among eight cases and the default branch is the
    // eighth.
    int upTo(int limit) { return std::uniform_int_distribution(0, limit)(m_random); }

    std::string randomText()
    {
        std::string text(upTo(30), '\0');
        // Zero bytes and bytes above 127 occur too, so the edits must treat them as ordinary data.
        std::ranges::generate(text, [&] { return static_cast<char>(upTo(255)); });
        return text;
    }

    std::mt19937 m_random{1};
};

} // namespace

TEST(BufferStack, RandomEditsAgreeWithAString)
{
    RandomEditor editor;
    Mirrored pair[2];
    for (int step = 0; step < 8000; ++step) {
        // The two buffers swap roles at each step. The wrapper is needed because a failed ASSERT
        // inside edit only returns from edit.
        ASSERT_NO_FATAL_FAILURE(editor.edit(pair[step % 2], pair[1 - step % 2])) << step;
        for (const Mirrored& each : pair) {
            ASSERT_EQ(each.buffer.length(), std::ssize(each.text)) << step;
            ASSERT_EQ(each.buffer.toString(), each.text) << step;
            ASSERT_EQ(std::ranges::count(segmentsOf(each.buffer), ""), 0) << step;
        }
    }
}

TEST(BufferStack, SharesBytesAndOutlivesItsSource)
{
    auto source = BufferStack::NewBufferStack(std::string(100, 'a') + "bcdef");
    const char* bytes = source->flatten().data();
    const int escapes[] = {1, 3};
    // The escapes are offsets within the view: dropping 1 and 3 from "bcdef" leaves "b", "d" and
    // "f".
    const BufferStack view(*source, 100, kEnd, escapes);

    BufferStack ranges;
    BufferStack::Iterator cursor(*source, 99);
    ranges.append(cursor, 2);
    // The first append moved the cursor from 99 to 101. Adding 2 makes it 103, and the 50 bytes
    // asked for are clipped to "ef", which ends at 105.
    ranges.append(cursor += 2, 50);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.offset(), 105);

    source.reset();
    EXPECT_THAT(segmentsOf(view), ElementsAre("b", "d", "f"));
    EXPECT_THAT(segmentsOf(ranges), ElementsAre("ab", "ef"));
    // The same address shows that the view shares the bytes and holds no copy.
    EXPECT_EQ(segmentsOf(view)[0].data(), bytes + 100);
}

TEST(BufferStack, SmallAppendsShareBlocksAndLongChainsNeedNoStack)
{
    BufferStack packed;
    BufferStack chain;
    for (int i = 0; i < 200000; ++i) {
        packed.append("x");
        chain.insert("x", kEnd);
    }
    EXPECT_LT(segmentsOf(packed).size(), 20u);
    // Dropping almost 200000 links at once must not take one stack frame for each.
    EXPECT_TRUE(chain.remove(1, 199998));
    EXPECT_EQ(chain.toString(), "xx");
}

TEST(BufferStack, RefusesToOutgrow32Bits)
{
    BufferStack buffer(std::string(1 << 20, 'x'));
    // The length doubles from 2^20 to 2^30. The next doubling would give 2^31, which does not fit,
    // so it is refused and the length stays.
    while (buffer.append(buffer)) {}
    EXPECT_EQ(buffer.length(), 1 << 30);
    // Starting at offset 1 adds 2^30 - 1 bytes, which reaches INT32_MAX exactly.
    ASSERT_TRUE(buffer.append(buffer, 1));
    EXPECT_FALSE(buffer.append("x"));
    EXPECT_FALSE(buffer.insertCopy("x", 0));
    EXPECT_EQ(buffer.length(), INT32_MAX);
}

TEST(BufferStack, ThreadsShareAndDropOneBlock)
{
    BufferStack source;
    source.append("shared");
    std::vector<std::jthread> threads;
    for (char mark = 'a'; mark < 'e'; ++mark) {
        // Each clone is made on the main thread, before the source is cleared. The appended mark
        // must stay private to its copy, though all copies start from the same block.
        threads.emplace_back([mark, own = source.Clone()] {
            for (int i = 0; i < 2000; ++i) {
                BufferStack copy(*own, 0);
                copy.append(std::string(1, mark));
                ASSERT_EQ(copy.toString(), "shared"s + mark);
            }
        });
    }
    source.clear();
}

TEST(BufferStack, ComparesAndSearchesAcrossSegments)
{
    const BufferStack buffer = bufferOf({"abc", "def"});
    EXPECT_EQ(buffer.strncmp("cdeX", 3, 2), 0);
    // Only "f" is left at offset 5, and a buffer that runs out first compares as less.
    EXPECT_EQ(buffer.strncmp("fgh", 3, 5), -1);
    EXPECT_EQ(buffer.strcmp("abc"), 1);
    EXPECT_EQ(buffer.strcmp("def", 3), 0);
    // Bytes compare as unsigned: 'c' is 0x63 and below 0xE9, which as a signed char would be
    // negative.
    EXPECT_LT(buffer.strcmp("ab\xE9"), 0);
    EXPECT_EQ(buffer.strcasecmp("ABCDEF"), 0);
    EXPECT_EQ(BufferStack().strcmp(""), -1);
    // The comparison ends at a zero byte on both sides, so "bc" is not looked at.
    EXPECT_EQ(bufferOf({"a\0"sv, "bc"}).strncmp("a", 4, 0), 0);

    // Both sides skip one byte and compare "bcdef", though their segments are cut at different
    // places.
    EXPECT_EQ(buffer.bufcmp(bufferOf({"xb", "cde", "f"}), 1, 1), 0);
    EXPECT_EQ(buffer.bufcmp(bufferOf({"abcd"})), 1);
    EXPECT_EQ(buffer.bufcmp(bufferOf({"abcdefg"})), -1);
    EXPECT_EQ(buffer.bufncmp(bufferOf({"abcX"}), 3, 0, 0), 0);

    EXPECT_EQ(buffer.strstr("cd"), 2);
    EXPECT_EQ(buffer.strstr("CD", 0, false), 2);
    for (const int result : {buffer.strstr("CD"), buffer.strstr("cd", 3), buffer.strstr("fg"), buffer.strstr("f", 6)})
        EXPECT_EQ(result, BufferStack::kNotFound);

    EXPECT_EQ(rev_strcmp("index.html", ".html"), 0);
    // The comparison runs backwards from the last byte, where 'a' is less than 'l'. A text that
    // runs out before the suffix does, such as "ml", gives 1.
    EXPECT_EQ(rev_strcmp("a.htma", ".html"), -1);
    EXPECT_EQ(rev_strcmp("ml", ".html"), 1);
}

TEST(BufferStack, ReadsNumbersAndTexts)
{
    // A minus sign is accepted, but a plus sign or a leading space gives 0. Large values wrap
    // modulo 2^32: 4294967297 is 2^32 + 1 and gives 1.
    const std::pair<const char*, int> numbers[] = {
        {"-12x", -12}, {"-", 0}, {"007", 7},        {" 5", 0},
        {"+5", 0},     {"", 0},  {"4294967297", 1}, {"2147483648", INT32_MIN}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(BufferStack(text).atoi(0, kEnd), value) << text;
    EXPECT_EQ(bufferOf({"x1", "234"}).atoi(1, 2), 12);

    const BufferStack buffer = bufferOf({"abc", "d\0f"sv});
    EXPECT_EQ(buffer[3], 'd');
    // The copy stops at the zero byte, so "f" is missing.
    EXPECT_EQ(buffer.strdup(1, kEnd), "bcd");
    EXPECT_EQ(buffer.strdup(1, 0), std::nullopt);
    EXPECT_EQ(BufferStack().strdup(5, 0), "");
    EXPECT_EQ(BufferStack().strdup(0, kEnd, true), std::nullopt);
}

TEST(BufferStack, ServesCallersInC)
{
    const std::unique_ptr<cbs> buffer(newBufferStack());
    EXPECT_EQ(cbsInsertCopy(buffer.get(), nullptr, 1, kEnd), -1);
    // A length of -1 takes the text up to its terminator. The explicit 3 below keeps the zero byte
    // and leaves out X, which makes the content "ab\0cd".
    EXPECT_EQ(cbsInsertCopy(buffer.get(), "ad", -1, kEnd), 0);
    EXPECT_EQ(cbsInsertCopy(buffer.get(), "b\0cX", 3, 1), 0);

    char copy[] = "??????";
    EXPECT_EQ(cbsMemCpy(buffer.get(), copy, 1, kEnd), cbsLength(buffer.get()) - 1);
    // Four bytes are copied and counted. A terminator follows them without being counted, and the
    // sixth byte is untouched.
    EXPECT_EQ(std::string_view(copy, 6), "b\0cd\0?"sv);

    std::vector<std::string_view> segments;
    csi* iterator = newSegmentIterator(buffer.get());
    for (int length = 0; !csiIsEnd(iterator); csiIncrement(iterator)) {
        // The length comes back through the pointer and is needed here, because a segment may
        // contain zero bytes.
        const char* bytes = csiGetBuf(iterator, &length);
        segments.emplace_back(bytes, length);
    }
    delSegmentIterator(iterator);
    EXPECT_THAT(segments, ElementsAre("a", "b\0c"sv, "d"));
}
