#include "utils/text/charset.h"

#include <gtest/gtest.h>

TEST(Charset, AllNamesOfASetGiveOneEntry)
{
    const EncodingList* latin1 = EncodingList::LookupAlias("latin1");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(EncodingList::LookupAlias("iso-8859-1"), latin1);
    EXPECT_EQ(latin1->mimeName, "ISO-8859-1");
    EXPECT_EQ(latin1->maxBytesPerChar, 1);

    const EncodingList* ambiguous = EncodingList::LookupAlias("Shift_JIS");
    ASSERT_TRUE(ambiguous);
    EXPECT_EQ(ambiguous->maxBytesPerChar, 2);

    EXPECT_FALSE(EncodingList::LookupAlias("no-such-set"));
    EXPECT_FALSE(EncodingList::LookupAlias(""));
}

TEST(Charset, ConvertsTexts)
{
    EXPECT_EQ(BufferToUTF8("\x93\xFA", "Shift_JIS"), "日");
    EXPECT_EQ(BufferFromUTF8("é日", "latin1"), "\xE9\x1A");
    EXPECT_EQ(BufferFromUTF8("日", "ISO-2022-JP"), "\x1B$BF|\x1B(B");
    EXPECT_EQ(BufferToUTF8("a\xFF"
                           "z\xC3",
                           "utf-8"),
              "a\uFFFDz\uFFFD");
    EXPECT_EQ(BufferToUTF8("", "latin1"), std::nullopt);
    EXPECT_EQ(BufferToUTF8("a", "no-such-set"), std::nullopt);
}

TEST(Charset, TheResultDoesNotDependOnTheSegments)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "aé日😀";

    for (const std::size_t segmentSize : {std::size_t{1}, std::size_t{7}, text.size()}) {
        BufferStack source;
        for (std::size_t at = 0; at < text.size(); at += segmentSize)
            source.insert(std::string_view(text).substr(at, segmentSize), BufferStack::kEnd);

        BufferStack wide;
        EXPECT_EQ(BufferStackFromUTF8(source, wide, "UTF-16LE"), 5000 * 10);
        BufferStack back("kept");
        EXPECT_EQ(BufferStackToUTF8(wide, back, "UTF-16LE"), source.length() + 4);
        EXPECT_EQ(back.toString(), "kept" + text);
    }
}
