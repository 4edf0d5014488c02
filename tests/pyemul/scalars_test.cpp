/*
 * Checks numbers, strings, ranges and None in the Python emulation: arithmetic, conversion,
 * comparison, printing, resizing and sharing between threads. Most tests are tables of operands
 * and the printed result, with kFails for an operation that yields nothing. Where the emulation
 * departs from Python, the tables fix its own rules.
 */
#include "common/util/int32.h"
#include "pyemul/pystring.h"
#include "pyemul/python.h"
#include "support/value_literals.h"
#include "utils/buffers/buffer_stack.h"

#include <thread>
#include <vector>

using namespace Python;
using namespace std::string_literals;

using Scalars = ValueTest;

TEST_F(Scalars, ArithmeticWrapsAt32BitsAndRefusesOtherKinds)
{
    // None counts as 0 in a sum. 65536 * 65537 is 2^32 + 65536, of which 65536 is left in 32 bits.
    // Division cuts toward zero, so 7 / -2 is -3, and the remainder takes the sign of the left
    // side. Dividing the smallest integer by -1 overflows in C++ and has to be handled apart.
    // Shift counts use their low five bits, so 33 shifts by 1.
    const struct {
        Ref<DObject> (*operation)(DObject*, DObject*);
        Value left;
        Value right;
        const char* result;
    } cases[] = {
        {Number_Add, kInt32Max, 1, "-2147483648"},
        {Number_Add, noneRef(), 2, "2"},
        {Number_Add, "a", "b", "'ab'"},
        {Number_Add, listOf({1}, true), DList::newDList(1), "[1, <NULL>]"},
        {Number_Add, "a", 1, kFails},
        {Number_Add, Dict_New(), Dict_New(), kFails},
        {Number_Subtract, kInt32Min, 1, "2147483647"},
        {Number_Subtract, "2", 1, kFails},
        {Number_Multiply, 65536, 65537, "65536"},
        {Number_Multiply, "ab", 3, "'ababab'"},
        {Number_Multiply, 2, "ab", "'abab'"},
        {Number_Multiply, "ab", -2, "''"},
        {Number_Multiply, "", kInt32Max, "''"},
        {Number_Multiply, "a", "b", kFails},
        {Number_Divide, 7, -2, "-3"},
        {Number_Divide, kInt32Min, -1, "-2147483648"},
        {Number_Divide, 1, 0, kFails},
        {Number_Remainder, -7, 2, "-1"},
        {Number_Remainder, kInt32Min, -1, "0"},
        {Number_Remainder, 1, 0, kFails},
        {Number_And, 6, 3, "2"},
        {Number_Or, 6, 3, "7"},
        {Number_Xor, 6, 3, "5"},
        {Number_Lshift, -1, 33, "-2"},
        {Number_Rshift, -8, 33, "-4"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(printed(row.operation(row.left.get(), row.right.get())), row.result)
            << printed(row.left) << " and " << printed(row.right);
    EXPECT_EQ(printed(Number_Negative(Value(kInt32Min).get())), "-2147483648");
    EXPECT_EQ(printed(Number_Invert(Value(5).get())), "-6");
}

TEST_F(Scalars, OnlyAWholeNumberBecomesAnInteger)
{
    // Blanks may lead but not trail, a number too large stops at the largest integer, and a text
    // is read up to its first NUL.
    const std::pair<Value, const char*> cases[] = {
        {" 42", "42"},  {"+5", "5"},      {"-17", "-17"},        {"99999999999", "2147483647"},
        {"7\0x"s, "7"}, {noneRef(), "0"}, {"42 ", kFails},       {"12abc", kFails},
        {"", kFails},   {"-", kFails},    {listOf({1}), kFails},
    };
    for (const auto& [value, number] : cases)
        EXPECT_EQ(printed(Number_Int(value.get())), number) << printed(value);
}

TEST_F(Scalars, OnlyLikeKindsHaveAnOrder)
{
    const Value range = DRange::newDRange(0, 1, 1, 1);
    // The second sign belongs to the swapped operands. For unlike kinds it is the same as the
    // first, so "1" and 1 each come before the other, and such values cannot be sorted reliably.
    const struct {
        Value left;
        Value right;
        int sign;
        int reversedSign;
    } cases[] = {
        {kInt32Max, -1, 1, -1},
        {"abc", "abd", -1, 1},
        {"\xE9", "z", 1, -1},
        {"\0\0\0\1"s, "\0\0\0\2"s, -1, 1},
        {"abc", DString::newDString("abd", true), -1, 1},
        {DString::newDString("a\0b"s, true), DString::newDString("a\0c"s, true), -1, 1},
        {"\x80", DString::newDString("a", true), -1, -1}, // The right operand's flag decides.
        {"1", 1, -1, -1},
        {noneRef(), 0, -1, -1},
        {noneRef(), noneRef(), 0, 0},
        {listOf({1}), listOf({1}), 1, 1},
        {range, range, 0, 0},
    };
    // Only the sign of a comparison matters, so its size is cut to -1, 0 or 1.
    const auto sign = [](const Value& a, const Value& b) {
        return std::clamp(Object_Compare(a.get(), b.get()), -1, 1);
    };
    for (const auto& row : cases) {
        EXPECT_EQ(sign(row.left, row.right), row.sign) << printed(row.left);
        EXPECT_EQ(sign(row.right, row.left), row.reversedSign) << printed(row.left);
    }
}

TEST_F(Scalars, PrintedForms)
{
    // Double quotes are chosen when the text holds a single quote and no double one. Bytes outside
    // printable ASCII become three octal digits. A range is made from start, step, length and
    // repeats: start 2, step 3 and length 4 end at 2 + 4 * 3 = 14. One value without a text leaves
    // the whole list without one.
    const std::pair<Value, const char*> cases[] = {
        {noneRef(), "None"},
        {"it's", R"("it's")"},
        {"'\"\\", R"('\'"\\')"},
        {"a\n\0'\x7F\xC3\xA9"s, R"('a\012\000\'\177\303\251')"},
        {DRange::newDRange(0, 1, 5, 1), "xrange(5)"},
        {DRange::newDRange(2, 1, 5, 1), "xrange(2, 7)"},
        {DRange::newDRange(2, 3, 4, 1), "xrange(2, 14, 3)"},
        {DRange::newDRange(0, 1, 5, 2), "(xrange(5) * 2)"},
        {listOf({1}, true), "(1)"},
        {listOf({1, DCObject::newDCObject(nullptr)}), "<no text>"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(printed(value), text);
}

TEST_F(Scalars, StringsAreSequencesOfBytes)
{
    const Ref<DString> hello = DString::newDString("hello");
    // Here a negative start becomes 0 and does not count from the end as it does for lists.
    EXPECT_EQ(printed(hello->getSlice(-3, 2)), "'he'");
    EXPECT_EQ(printed(hello->getSlice(4, 2)), "''");
    EXPECT_EQ(printed(hello->getSlice(9, 12)), "''");
    EXPECT_EQ(printed(hello->getObjItem(Value(1).get())), "'e'");
    EXPECT_EQ(printed(hello->getSeqItem(5)), kFails);
    EXPECT_EQ(printed(hello->getList()), "['h', 'e', 'l', 'l', 'o']");
    EXPECT_EQ(Sequence_DelItem(hello.get(), 0), -1);
}

TEST_F(Scalars, OnlyTheSoleHolderResizesAString)
{
    Ref<DObject> text = Value(std::string(29, 'x'));
    // The new size comes before the old one. The added byte has no defined content until the next
    // line writes it.
    ASSERT_EQ(String_Resize(text, 30, 29), 0);
    text->asDString()->data()[29] = 'y';
    EXPECT_EQ(String_AsString(text.get()), std::string(29, 'x') + "y");
    ASSERT_EQ(String_Resize(text, 2, 30), 0);
    EXPECT_STREQ(String_AsString(text.get()), "xx");

    const Ref<DObject> other = text;
    // With a second holder the resize fails, and it also gives up the caller's reference and
    // clears it, so the other holder is left with a count of 1.
    EXPECT_EQ(String_Resize(text, 1, 2), -1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(RefCnt(other.get()), 1);
}

TEST_F(Scalars, ABufferRangeBecomesAString)
{
    BufferStack buffer("a\0c"s);
    // The text now lies in two pieces, so the range from 2 with length 2 takes its "c" from the
    // first and its "d" from the second.
    buffer.adopt("def");
    EXPECT_EQ(pystring(buffer)->view(), "a\0cdef"s);
    EXPECT_EQ(pystring(buffer, 2, 2)->view(), "cd");
    EXPECT_EQ(pystring(buffer, 4, 99)->view(), "ef");
    EXPECT_EQ(pystring(buffer, 6)->view(), "");
}

TEST_F(Scalars, ThreadsShareNoneAndMarkedValues)
{
    const Value literal = "key";
    // Has to happen before the second thread starts, since from then on both change the reference
    // count.
    literal->shareBetweenThreads();
    // Each round takes and drops references to None and to the literal, as key and as value. A
    // lost update would show in the final count, which must be back at 1.
    const auto useAsKey = [&] {
        for (int round = 0; round < 20000; ++round) {
            const Ref<DDict> dict = Dict_New();
            dict->setItem(literal.get(), Py_None);
            dict->setItem(Py_None, literal.get());
            literal->asDString()->setUtf8(true);
        }
    };
    std::thread other(useAsKey);
    useAsKey();
    other.join();
    EXPECT_EQ(literal->getRefCount(), 1);
}
