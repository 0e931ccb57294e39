/*
 * Checks how Common turns csv text into rows, numbers and shown texts, and how TextFormat fills a
 * pattern with values. Split, number and plus-string cases call the Common instance directly and
 * need no files. The CommonCsvTest cases first write tables under the fixture's writable folder
 * and then read them back through getCSV, so the write has to come before the read it is meant to
 * affect. Most tests run a table of inputs and expected results and print the input when a case
 * fails.
 */
#include "CoreFixture.h"

#include "Common.h"

#include "engine/base/Log.h"

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>

using Fields = std::vector<std::string>;

TEST(CommonSplitTest, CommaLines)
{
    // A backslash is consumed just when the delimiter follows it: a\,b becomes a,b while a\b keeps
    // its backslash. Leading and inner empty fields count, but a trailing delimiter adds none, so
    // "1,2," gives two fields and "" gives none. Spaces stay in the field.
    struct Case {
        const char* line;
        Fields fields;
    } cases[] = {
        {"1,a\\,b,c", {"1", "a,b", "c"}},
        {"a\\,b,c", {"a,b", "c"}},
        {"1,a\\,b", {"1", "a,b"}},
        {"a\\,b\\,c,d", {"a,b,c", "d"}},
        {",x", {"", "x"}},
        {"1,2,", {"1", "2"}},
        {"1,,2", {"1", "", "2"}},
        {"", {}},
        {"a\\b,c", {"a\\b", "c"}},
        {" 1 , 2 ", {" 1 ", " 2 "}},
        {"1,a\\,", {"1", "a,"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::getInstance()->split(c.line, ","), c.fields) << c.line;
}

TEST(CommonSplitTest, LinesContinueAfterAnEscapedLineFeed)
{
    // The first line feed has a backslash before it and so becomes part of the field; the second
    // one splits, and the final one adds no empty line.
    EXPECT_EQ(Common::getInstance()->split("a\\\nb\nc\n", "\n"), (Fields{"a\nb", "c"}));
    EXPECT_EQ(Common::getInstance()->split("a\n\nb", "\n"), (Fields{"a", "", "b"}));
}

TEST(CommonNumberTest, StoiReadsLikeAStream)
{
    // Reading stops at the first character that cannot continue the number, so "3.7" gives 3 and
    // "5\r" gives 5. Text without a leading number gives 0, and values outside int stop at INT_MAX
    // or INT_MIN instead of wrapping. "- 3" gives 0 because the sign must touch its digit.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12}, {"3.7", 3}, {"-1.0", -1}, {"", 0}, {"abc", 0}, {"   42", 42},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"+7", 7}, {"-", 0},
        {"5\r", 5}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"- 3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::getInstance()->stoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(CommonNumberTest, StofReadsLikeAStream)
{
    // An unfinished exponent is dropped, so "3e" is 3. Too large a value stops at FLT_MAX with its
    // sign rather than becoming infinity, and one too small for a float, such as 1e-50, reads as
    // 0.
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"-1.0", -1.f}, {"1.5", 1.5f}, {"", 0.f}, {"x1", 0.f}, {"  2.25kg", 2.25f},
        {".5", 0.5f}, {"1e2", 100.f}, {"3e", 3.f}, {"0.75\r", 0.75f}, {"-.", 0.f},
        {"1e50", FLT_MAX}, {"-1e50", -FLT_MAX}, {"1e-50", 0.f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Common::getInstance()->stof(c.text), c.value) << '"' << c.text << '"';
}

TEST(CommonPlusTest, SplitsAtEveryPlus)
{
    // Unlike split with a comma, a backslash does not protect the plus: a\+b gives "a\" and "b". A
    // lone "+" gives one empty part, the one before it, since nothing is added after a trailing
    // plus.
    struct Case {
        const char* text;
        Fields parts;
    } cases[] = {
        {"1+2+3", {"1", "2", "3"}}, {"4++5", {"4", "", "5"}}, {"4+", {"4"}}, {"", {}},
        {"+", {""}}, {"+6", {"", "6"}}, {"7", {"7"}}, {"a\\+b", {"a\\", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::getInstance()->plusStringToVector(c.text), c.parts) << c.text;
}

using CommonCsvTest = CoreFixture;

TEST_F(CommonCsvTest, TablesSkipTwoHeaderLinesAndKeepFieldsAsWritten)
{
    // A blank line stays as an empty row, so later rows keep their index: "3,4" is row 2, not row
    // 1. Lines end at the line feed alone, which leaves the carriage return in the last field.
    struct Case {
        const char* text;
        Common::Table rows;
    } cases[] = {
        {"", {}},
        {"id,name\nint,text\n", {}},
        {"id,name\nint,text", {}},
        {"h\nh\n1,a\\,b,c\n2, x ,\n", {{"1", "a,b", "c"}, {"2", " x "}}},
        {"h\nh\n1,2\n\n3,4", {{"1", "2"}, {}, {"3", "4"}}},
        {"h\r\nh\r\n1,5\r\n", {{"1", "5\r"}}},
    };
    auto* common = Common::getInstance();
    for (const auto& c : cases) {
        writeCsv("sample", c.text);
        EXPECT_EQ(common->getCSV("sample"), c.rows) << c.text;
    }
    // A carriage return at the end of a field still reads as its number.
    writeCsv("sample", "h\r\nh\r\n1,5\r\n");
    EXPECT_EQ(common->cellInt(common->getCSV("sample"), 0, 1), 5);
    EXPECT_TRUE(common->getCSV("missing").empty());
}

TEST_F(CommonCsvTest, TablesAreReadAgainOnEveryCall)
{
    auto* common = Common::getInstance();
    writeCsv("chara/chara_3", "h\nh\n1\n");
    EXPECT_EQ(common->getCSV("chara/chara_3").size(), 1u);
    writeCsv("chara/chara_3", "h\nh\n1\n2\n");
    EXPECT_EQ(common->getCSV("chara/chara_3").size(), 2u);
}

// A kept table answers only while its file is the one it was read from.
TEST_F(CommonCsvTest, AKeptTableIsReadAgainWhenItsFileIsReplacedOrRemoved)
{
    auto* common = Common::getInstance();
    const std::string path = writable() + "resource/csv/kept.csv";
    // Both files are six bytes long, so a check of the size alone would keep answering with the
    // old row "1" after the rename.
    struct Case {
        const char* what;
        std::function<void()> change;
        Common::Table rows;
    } cases[] = {
        { "replaced by a file of the same size",
            [&] {
                writeFile("resource/csv/kept.new", "h\nh\n9\n");
                std::filesystem::rename(writable() + "resource/csv/kept.new", path);
            },
            { { "9" } } },
        { "removed", [&] { std::filesystem::remove(path); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, because the case before has replaced the file or left it
        // removed.
        writeCsv("kept", "h\nh\n1\n");
        ASSERT_EQ(common->getCSV("kept"), (Common::Table { { "1" } }));
        ASSERT_EQ(common->getCSV("kept"), (Common::Table { { "1" } })) << "the kept copy";
        c.change();
        EXPECT_EQ(common->getCSV("kept"), c.rows);
    }
}

TEST_F(CommonCsvTest, TableNamesStayInsideTheCsvFolder)
{
    // The file exists one folder above the tables, so an empty result comes from refusing the name
    // and not from a missing file.
    writeFile("resource/secret.csv", "h\nh\n1\n");
    engine::LogCapture log;
    EXPECT_TRUE(Common::getInstance()->getCSV("../secret").empty());
    EXPECT_TRUE(log.contains("csv: refusing table name ../secret"));
}

TEST_F(CommonCsvTest, MissingCellsReadEmptyWithALogLine)
{
    Common::Table rows{{"1", "2"}, {}};
    // Covers a column past the end, a row that exists but is empty, a row past the end and
    // negative indexes. No case holds a cell that is really empty, which lets the loop expect a
    // log line exactly when the text is empty.
    struct Case {
        int row, column;
        const char* text;
    } cases[] = {{0, 1, "2"}, {0, 2, ""}, {1, 0, ""}, {2, 0, ""}, {-1, 0, ""}, {0, -1, ""}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(Common::cell(rows, c.row, c.column), c.text) << c.row << "," << c.column;
        EXPECT_EQ(log.contains("csv: "), *c.text == '\0') << c.row << "," << c.column;
    }
    EXPECT_EQ(Common::getInstance()->cellInt(rows, 5, 5), 0);
    EXPECT_EQ(Common::getInstance()->cellFloat(rows, 5, 5), 0.f);
}

TEST_F(CommonCsvTest, TextsAndRates)
{
    writeCsv("text", "id,text\nint,string\n1,first$second\n2,%d coins\n3,%s for %d\n4,%n%d\n"
                     "5,100%% sure\n6,%05.1f%%\n");
    writeCsv("rate", "id,name,rate\nint,text,float\n1,critical,0.05\n2,damage,1.5\n");
    auto* common = Common::getInstance();
    EXPECT_EQ(common->getText(1), "first\nsecond");
    EXPECT_EQ(common->getText(9), "");
    EXPECT_FLOAT_EQ(common->getRate(2), 1.5f);
    EXPECT_FLOAT_EQ(common->getRate(3), 0.f);
    EXPECT_EQ(common->replaceLinefeed("a$$b"), "a\n\nb");

    // When a value is missing, has the wrong kind or meets a refused conversion, the whole pattern
    // comes back as written, not a half-filled text. For id 6, %05.1f pads 2.5 with zeros to five
    // characters, "002.5", and %% adds the percent sign.
    struct Case {
        int id;
        std::vector<TextFormat::Arg> args;
        const char* shown;
    } cases[] = {
        {2, {120}, "120 coins"},
        {2, {}, "%d coins"},                        // fewer values than conversions
        {2, {std::string("many")}, "%d coins"},     // a text where a number is wanted
        {3, {std::string("Sword"), 3}, "Sword for 3"},
        {3, {3, std::string("Sword")}, "%s for %d"},
        {4, {1, 2}, "%n%d"},                        // never writes through %n
        {5, {}, "100% sure"},
        {6, {2.5}, "002.5%"},
        {1, {7}, "first\nsecond"},                  // extra values are ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(common->formatText(c.id, c.args), c.shown) << c.id;
    EXPECT_EQ(TextFormat::format("%99999d", {1}), "%99999d");
    EXPECT_EQ(TextFormat::format("%*d", {1, 2}), "%*d");
    EXPECT_EQ(TextFormat::format("%ld/%lu", {3, 4}), "3/4");
}

TEST(TextFormatTest, RealsBeyondAnIntegerConversionShowTheNearestLimit)
{
    // Converting a double outside the integer's range is undefined in C++, so the value has to be
    // limited first. 9223372036854775808.0 is 2^63, one above the largest 64-bit integer, while
    // -2^63 still fits exactly. NaN shows 0, and -2.9 is cut towards zero.
    const std::pair<double, const char*> cases[] = {
        {1e300, "9223372036854775807"},
        {-1e300, "-9223372036854775808"},
        {9223372036854775808.0, "9223372036854775807"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {std::numeric_limits<double>::infinity(), "9223372036854775807"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-2.9, "-2"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(TextFormat::format("%d", {value}), shown) << value;
    EXPECT_EQ(TextFormat::format("%x", {1e300}), "7fffffffffffffff");
}
