// ResServer's text helpers, the version answer's reader and the names it lets through.
#include <gtest/gtest.h>

#include "ResManage.h"
#include "ResServer.h"

#include <string>
#include <vector>

using Answer = ResServer::VersionAnswer;

// Space, tab, vertical tab, CR and LF count as blanks, form feed does not, so "\fx\f" comes back
// unchanged. Text made of blanks alone becomes "".
TEST(ResServerText, TrimRemovesBlanksAtBothEndsOnly)
{
    const std::pair<std::string, std::string> cases[] = {
        { "  {\"a\":1}\r\n", "{\"a\":1}" },
        { "\t\v x y \n", "x y" },
        { " \t\v\r\n", "" },
        { "", "" },
        { "abc", "abc" },
        { "\fx\f", "\fx\f" },
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(ResServer::trim(text), trimmed) << "'" << text << "'";
}

// Leading blanks and one sign are accepted and reading stops at the first character that is no
// digit, so "2.9" gives 2. Text without a leading number gives 0, which a caller can't tell from a
// real "0".
TEST(ResServerText, StoiReadsALeadingInteger)
{
    const std::pair<std::string, int> cases[] = {
        { "1704067200", 1704067200 },
        { "  42abc", 42 },
        { "-7", -7 },
        { "+3", 3 },
        { "", 0 },
        { "abc", 0 },
        { "2.9", 2 },
        { " \t\n12", 12 },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ResServer::stoi(text), value) << "'" << text << "'";
        // ResManage has a stoi of its own; one table holds both to the same results.
        EXPECT_EQ(ResManage::stoi(text), value) << "'" << text << "'";
    }
}

TEST(ResServerAnswer, StringMembersAreReadAndEveryOtherTypeIsEmpty)
{
    // The unknown member "extra" is passed over without spoiling the others.
    Answer good = ResServer::parseVersionAnswer(
        R"({"version":"v7","appver":"1","date":"1000","resource":["csv","ui"],"extra":true})");
    EXPECT_EQ(good.version, "v7");
    EXPECT_EQ(good.appver, "1");
    EXPECT_EQ(good.date, "1000");
    EXPECT_EQ(good.resource, (std::vector<std::string> { "csv", "ui" }));

    // Numbers, nulls, objects and arrays where strings belong read as "".
    Answer wrong = ResServer::parseVersionAnswer(
        R"({"version":7,"appver":2,"date":null,"resource":["csv",3,null,{"a":1},"ui"]})");
    EXPECT_EQ(wrong.version, "");
    EXPECT_EQ(wrong.appver, "") << "a numeric appver does not ask for an update";
    EXPECT_EQ(wrong.date, "");
    // A wrong element keeps its place as "", so five elements stay five. isSafeArchiveName refuses
    // such an empty name.
    EXPECT_EQ(wrong.resource, (std::vector<std::string> { "csv", "", "", "", "ui" }));

    // A lone string is not taken as a list of one.
    Answer notAList = ResServer::parseVersionAnswer(R"({"version":{"x":"y"},"resource":"csv"})");
    EXPECT_EQ(notAList.version, "");
    EXPECT_TRUE(notAList.resource.empty());

    // Nested far past what a recursive parser's stack holds.
    const std::string deep = R"({"version":"v7","resource":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    // Here the body as a whole is unusable, so even the "v7" at the front of the deep one must not
    // come through. The messages print 40 characters because that body runs to two million.
    for (const std::string& body : std::vector<std::string> { "not json", "[\"version\",\"v7\"]", "\"v7\"", "{\"version\":", "12", deep }) {
        Answer empty = ResServer::parseVersionAnswer(body);
        EXPECT_EQ(empty.version, "") << body.substr(0, 40);
        EXPECT_EQ(empty.appver, "") << body.substr(0, 40);
        EXPECT_TRUE(empty.resource.empty()) << body.substr(0, 40);
    }
}

// Two dots matter only as a whole path part: "a..b/c" passes, while "csv/.." is refused although
// it climbs no higher than the folder itself.
TEST(ResServerNames, EntryNamesThatLeaveTheResourceFolderAreRefused)
{
    const std::pair<const char*, bool> cases[] = {
        { "csv/", true },
        { "csv/chara_master.csv", true },
        { "ui/bg/bg_8.png", true },
        { "a..b/c", true },
        { "..", false },
        { "../evil.txt", false },
        { "csv/../../evil", false },
        { "csv/..", false },
        { "/etc/passwd", false },
        { "C:evil.txt", false },
        { "c:/evil.txt", false },
        { "csv\\evil.txt", false },
        { "", false },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(ResServer::isSafeEntryName(name), safe) << name;
}

// Stricter than the entry names: no slash at all, and "." is refused too.
TEST(ResServerNames, ArchiveNamesAreSingleFolderNames)
{
    const std::pair<const char*, bool> cases[] = {
        { "csv", true },
        { "ui 2", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "a/b", false },
        { "../csv", false },
        { "a\\b", false },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(ResServer::isSafeArchiveName(name), safe) << name;
}

// The count is of days already received, so 3 of 10 makes today 4. Counts outside 0 to rows - 1
// give day 1; this is no modulo, as 15 of 10 gives 1 and not 6.
TEST(ResManageDays, TodayFollowsTheCountAndWrapsAfterTheLastDay)
{
    const struct {
        int received, rows, today;
    } cases[] = { { 0, 10, 1 }, { 3, 10, 4 }, { 9, 10, 10 }, { 10, 10, 1 }, { 15, 10, 1 }, { -4, 10, 1 }, { 0, 1, 1 },
        { 1, 1, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(ResManage::todayFor(c.received, c.rows), c.today) << c.received << " of " << c.rows;
}
