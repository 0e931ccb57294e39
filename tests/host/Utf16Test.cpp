/*
 * Checks both directions of the conversion between UTF-8 and UTF-16, with tables of valid and
 * malformed text. Valid text must give the exact code units and come back byte for byte, while
 * broken input must turn into U+FFFD without swallowing the characters around it.
 */
#include "host/Utf16.h"

#include <gtest/gtest.h>

namespace {

struct RoundTripCase {
    const char* name;
    std::string utf8;
    std::size_t units; // UTF-16 code units
    std::u16string expected; // the units themselves, so a wrong pair that decodes back still shows
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf16RoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(Utf16RoundTrip, KeepsTextAndCountsUnits)
{
    const auto& c = GetParam();
    const std::u16string units = host::Utf16::fromUtf8(c.utf8);
    EXPECT_EQ(units.size(), c.units);
    EXPECT_EQ(units, c.expected);
    EXPECT_EQ(host::Utf16::toUtf8(units), c.utf8);
}

// U+20BB7 minus 0x10000 is 0x10BB7; its upper bits 0x42 added to 0xD800 give 0xD842, and its lower
// ten bits 0x3B7 added to 0xDC00 give 0xDFB7. embeddedNul passes its length, since the text would
// otherwise end at the zero byte.
INSTANTIATE_TEST_SUITE_P(Texts, Utf16RoundTrip,
    ::testing::Values(RoundTripCase { "empty", "", 0, u"" }, RoundTripCase { "ascii", "OK", 2, u"OK" },
        RoundTripCase { "embeddedNul", std::string("a\0b", 3), 3, std::u16string(u"a\0b", 3) },
        RoundTripCase { "twoByte", "\xC3\xA9", 1, u"\u00E9" }, // é
        RoundTripCase { "japanese", "エラー", 3, u"\u30A8\u30E9\u30FC" },
        RoundTripCase { "fourByte", "\xF0\xA0\xAE\xB7", 2, { char16_t(0xD842), char16_t(0xDFB7) } }, // U+20BB7
        RoundTripCase { "emojiMix",
            "A\xF0\x9F\x98\x80"
            "日",
            4, { u'A', char16_t(0xD83D), char16_t(0xDE00), char16_t(0x65E5) } }), // U+1F600
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string utf8;
    std::u16string expected;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf16Malformed : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(Utf16Malformed, BecomesReplacementCharacters)
{
    EXPECT_EQ(host::Utf16::fromUtf8(GetParam().utf8), GetParam().expected);
}

// Each broken sequence gives one U+FFFD however many bytes it has: F4 90 80 80, which would be
// U+110000, becomes a single one. Literals are split where the next letter is a hex digit, which
// the escape would take in.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf16Malformed,
    ::testing::Values(MalformedCase { "strayContinuation",
                          "a\x80"
                          "b",
                          u"a\uFFFDb" },
        MalformedCase { "truncatedAtEnd", "a\xE3\x82", u"a\uFFFD" },
        MalformedCase { "truncatedBeforeAscii",
            "\xE3"
            "b",
            u"\uFFFDb" },
        MalformedCase { "overlongNul", "\xC0\x80", u"\uFFFD" },
        MalformedCase { "encodedSurrogate", "\xED\xA0\x80", u"\uFFFD" },
        MalformedCase { "beyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD" },
        MalformedCase { "invalidLead", "\xFF", u"\uFFFD" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::u16string loneHigh { u'a', char16_t(0xD842) };
    const std::u16string loneLow { char16_t(0xDFB7), u'b' };
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(host::Utf16::toUtf8(loneHigh), "a\xEF\xBF\xBD");
    EXPECT_EQ(host::Utf16::toUtf8(loneLow),
        "\xEF\xBF\xBD"
        "b");
}

} // namespace
