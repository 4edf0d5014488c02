/*
 * Checks the parser that unpacks a tuple of arguments into C++ variables as a format string
 * directs. The tests cover the number of arguments, codes that accept or refuse a value, nested
 * groups, and targets whose type does not fit the code.
 */
#include "pyemul/getargs.h"
#include "support/value_literals.h"

using namespace std::string_literals;

using ParseTuple = ValueTest;

TEST_F(ParseTuple, ChecksTheCountAndLeavesAbsentArgumentsAlone)
{
    // The 7 shows whether an absent optional argument leaves its target alone.
    int32_t first = 0, second = 7;
    const auto parse = [&](const Value& arguments) {
        return PyArg_ParseTuple(arguments.get(), "i|l:name", &first, &second);
    };
    EXPECT_FALSE(parse(listOf({})));
    EXPECT_FALSE(parse(listOf({1, 2, 3})));
    EXPECT_FALSE(parse("1"));
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(parse(listOf({1})));
    EXPECT_EQ(std::pair(first, second), std::pair(1, 7));
    // The "i" code does not refuse a text, it stores -1 and parsing goes on.
    EXPECT_TRUE(parse(listOf({"1", 2})));
    EXPECT_EQ(std::pair(first, second), std::pair(-1, 2));
}

TEST_F(ParseTuple, OnlyStrictCodesRefuseAValue)
{
    std::string_view text = "unset";
    char byte = 0;
    // With "s#" a number passes and leaves a null view, while "s" refuses it, along with any text
    // that holds a NUL.
    EXPECT_TRUE(PyArg_ParseTuple(listOf({5}).get(), "s#", &text));
    EXPECT_EQ(text.data(), nullptr);
    EXPECT_FALSE(PyArg_ParseTuple(listOf({5}).get(), "s", &text));
    EXPECT_FALSE(PyArg_ParseTuple(listOf({"a\0b"s}).get(), "s", &text));
    EXPECT_FALSE(PyArg_ParseTuple(listOf({"ab"}).get(), "c", &byte));
}

TEST_F(ParseTuple, AGroupUnpacksASequence)
{
    const Value arguments = listOf({listOf({"a\0b"s, "xy"}), 3});
    std::string_view text;
    char first = 0;
    DObject* missing = Py_None;
    int32_t number = 0;
    // Inside a group the count is not enforced: "(c)" takes the "x" of "xy" and ignores the rest,
    // and the "O" without an item is set to null, which is why it starts out as None.
    ASSERT_TRUE(PyArg_ParseTuple(arguments.get(), "(s#(c)O)i", &text, &first, &missing, &number));
    EXPECT_EQ(text, "a\0b"s);
    EXPECT_EQ(first, 'x');
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(number, 3);
}

TEST_F(ParseTuple, ATargetOfTheWrongTypeIsCaught)
{
    char byte = 0;
    // The mismatch ends the process through an assertion, so the test needs a build that keeps
    // assertions on.
    EXPECT_DEATH(PyArg_ParseTuple(listOf({1}).get(), "i", &byte), "Assertion");
}
