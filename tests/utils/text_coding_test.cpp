#include "utils/text/base64.h"
#include "utils/text/md5.h"
#include "utils/text/print_int.h"
#include "utils/text/sized_char.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace std::literals;
using namespace VCX::Utils;

TEST(Md5, DigestsTextsStreamsAndFiles)
{
    EXPECT_EQ(MD5("").hex_digest(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5("abc").raw_digest()[0], 0x90);

    std::string million(1000000, 'a');
    std::istringstream stream(million);
    std::ostringstream printed;
    printed << MD5(stream);
    EXPECT_EQ(printed.str(), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(MD5(fmemopen(million.data(), million.size(), "r")).hex_digest(), printed.str());
}

TEST(Md5, ComplainsAboutCallsOutOfOrder)
{
    testing::internal::CaptureStderr();
    MD5 digest;
    digest.update("ab");
    EXPECT_EQ(digest.hex_digest(), "");
    digest.update("c");
    digest.finalize();
    digest.update("d");
    digest.finalize();
    EXPECT_EQ(digest.hex_digest(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::update:  Can't update a finalized digest!\n"
              "MD5::finalize:  Already finalized this digest!\n");
}

TEST(Base64, DecodesLeniently)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"YWJj", "abc"}, {"QQ==", "A"}, {"Q Q\n=\xE9=", "A"}, {"YWJjQQ", "abc"},       {"QQ==YWI=", "Aab"},
        {"====", ""},    {"Q===", ""},  {"AP8=", "\0\xFF"sv}, {"YWJj\0YWJj"sv, "abc"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(base64_decode_wlen(text), bytes) << text;
}

TEST(Base64, OnlyTheBoundedFormsCutTheirResult)
{
    EXPECT_EQ(base64_encode_wlen("\xFF"), "/w==");
    EXPECT_EQ(base64_encode("ab\0c"sv), "YWI=");
    EXPECT_EQ(base64_encode_wlen_ts("abcabc", 8), "YWJj");
    EXPECT_EQ(base64_encode_wlen_ts("a", 4), "");

    const std::string large(20000, 'x');
    const std::string encoded = base64_encode_wlen_ts(large);
    EXPECT_EQ(base64_decode_wlen(encoded), large);
    EXPECT_EQ(base64_decode(encoded), large.substr(0, 8190));
    EXPECT_EQ(base64_encode(large), encoded.substr(0, 8188));
}

TEST(PrintInt, PadsSignsAndCuts)
{
    EXPECT_EQ(printint(0), "0");
    EXPECT_EQ(printint(-42), "4294967254");
    EXPECT_EQ(printint(-42, 5, false, true), "  -42");
    EXPECT_EQ(printint(-42, 5, true, true), "-0042");
    EXPECT_EQ(printint(INT32_MIN, 0, false, true), "-2147483648");
    EXPECT_EQ(printint(123056, 0, false, false, 3), "056");
}

TEST(TextCopies, TellAMissingTextFromAnEmptyOne)
{
    EXPECT_EQ(new_strdup(nullptr), std::nullopt);
    EXPECT_EQ(new_strndup("hello", -1), std::nullopt);
    EXPECT_EQ(new_strndup("hello", 3), "hel");
    EXPECT_EQ(new_strndup("a\0bc", 4), "a");

    SizedChar text;
    text.append("ab");
    text.append('c');
    std::string taken = text.detach();
    EXPECT_EQ(printstr(taken, nullptr), 0);
    EXPECT_EQ(printstr(taken, "de"), 2);
    EXPECT_EQ(taken, "abcde");
    EXPECT_EQ(text.getData(), "");
}
