// The town's property lists: loading, lookups by id and the two text utilities.
#include "TownFixture.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

#include "engine/base/Log.h"

namespace {

using kesh::GameData;

// The lists are irregular on purpose: ids out of order, a missing file, a broken one and numbers
// of other types. They are on disk before a test asks for GameData, so that is what it loads.
class GameDataLists : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        writeList("rank.plist",
            { { { "number", integer(0) }, { "rank", integer(1) } },
                { { "number", integer(5) }, { "rank", integer(2) } },
                { { "number", integer(12) }, { "rank", integer(3) } } });
        writeList("building_all.plist",
            { { { "id", integer(2) }, { "type_id", integer(7) }, { "name", text("b2") } },
                { { "id", integer(1) }, { "type_id", integer(4) } } });
        writeList("items.plist", { { { "id", text("i_1") }, { "name", text("item") } } });
        writeList("materials.plist", { { { "id", text("m_1") }, { "name", text("material") } } });
        // The second row has a real as its level and text as its seconds, to show that lookups
        // convert values instead of comparing types.
        writeList("building1.plist",
            { { { "level", integer(1) }, { "collecting_second", integer(45) } },
                { { "level", real("2.0") }, { "collecting_second", text("90") } } });
        // Building 2's file is missing; 3's is broken.
        writeFile("resource/town/data/building3.plist", "<plist><array><dict>");
        writeList("building4.plist", { { { "level", integer(1) } } });
        writeList("mission31_serif_after.plist", { { { "serif", text("bye") } } });
    }
};

TEST_F(GameDataLists, LooksUpRowsByIdAndKeepsEveryFileInItsPlace)
{
    // Opened before getInstance(), so messages written while the lists load are caught as well.
    engine::LogCapture log;
    auto* data = GameData::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getRanks().size(), 3u);
    EXPECT_EQ(data->getBuildingFromAll(1)["type_id"].asInt(), 4) << "ids need not be sorted";
    EXPECT_EQ(data->getBuildingType(2), 7);
    // An id without a row gives type 0, not an error.
    EXPECT_EQ(data->getBuildingType(9), 0);
    // Building ids start at 1, so 0 is outside the lists, and so is 108. Both give an empty list.
    EXPECT_TRUE(data->getBuilding(0).empty());
    EXPECT_TRUE(data->getBuilding(108).empty());
    EXPECT_EQ(data->getBuilding(1).size(), 2u);
    EXPECT_TRUE(data->getBuilding(2).empty()) << "missing";
    EXPECT_TRUE(data->getBuilding(3).empty()) << "broken";
    EXPECT_EQ(data->getBuilding(4).size(), 1u) << "still building 4's file after a missing and a broken one";
    EXPECT_TRUE(log.contains("building3.plist is not readable XML"));
    EXPECT_EQ(kesh::Row::getInt(data->getBuildingInfo(1, 2), "collecting_second"), 90) << "a real level reads as 2";
    EXPECT_TRUE(data->getBuildingInfo(1, 3).empty()) << "beyond the last level";
    // Items and materials are searched separately, so an id of one kind is not found among the
    // other.
    EXPECT_FALSE(data->getItemInfo("i_1").empty());
    EXPECT_TRUE(data->getItemInfo("m_1").empty());
    EXPECT_TRUE(data->getMaterialInfo("i_1").empty());
    // Mission numbers outside the range also give an empty list, below it with 0 and above it with
    // 32.
    EXPECT_TRUE(data->getMissionSerifBefore(0).empty());
    EXPECT_TRUE(data->getMissionSerifAfter(32).empty());
    EXPECT_EQ(data->getMissionSerifAfter(31).size(), 1u);
    EXPECT_TRUE(data->getMix().empty()) << "no mix.plist";
}

// The answer is the next rank's number minus the cats owned. A rank is reached at exactly its
// number, so 5 cats already count towards 12 and miss 7. From the last rank on nothing is missing,
// and 40 cats give 0 rather than a negative number.
TEST_F(GameDataLists, CountsTheCatsMissingForTheNextRank)
{
    auto* data = GameData::getInstance();
    const std::pair<int, int> cases[] = { { 0, 5 }, { 4, 1 }, { 5, 7 }, { 11, 1 }, { 12, 0 }, { 40, 0 } };
    for (auto [cats, missing] : cases)
        EXPECT_EQ(data->getNeedCatsNumber(cats), missing) << cats;
}

TEST_F(GameDataLists, ARowWithoutAKeyReadsAsNothingAndSaysSo)
{
    engine::LogCapture log;
    // Building 1's row has no name, while building 2's has one, so the lookup must find the right
    // row for the message to appear.
    auto row = GameData::getInstance()->getBuildingFromAll(1);
    EXPECT_EQ(kesh::Row::getString(row, "name"), "");
    EXPECT_EQ(kesh::Row::getInt(row, "x"), 0);
    EXPECT_TRUE(log.contains("a row without \"name\""));
}

// Below 60 the time is shown in seconds. From 60 on it is shown in minutes, rounded up so that a
// started minute counts in full: 60 gives 1, while 61 and 90 both give 2. The function is static
// and takes the row directly, so no lists are needed.
TEST(GameDataText, CoinsPerTimeOfALevel)
{
    struct Case {
        int seconds;
        int coins;
        const char* shown;
    };
    const Case cases[] = { { 45, 10, "10/45秒" }, { 59, 10, "10/59秒" }, { 60, 10, "10/1分" }, { 61, 10, "10/2分" },
        { 90, 10, "10/2分" }, { 300, 10, "10/5分" }, { 0, 3, "3/0秒" } };
    for (const auto& c : cases) {
        engine::ValueMap level { { "collecting_second", engine::Value(c.seconds) },
            { "collecting_coin", engine::Value(c.coins) } };
        EXPECT_EQ(GameData::getBuildingCoinParTime(level), c.shown) << c.seconds;
    }
}

// The pieces are always one more than the delimiters, and empty ones are kept: "1+" gives two
// pieces, and an empty input gives one empty piece rather than none.
TEST(GameDataText, SplitsOnEveryDelimiterKeepingTheLastPiece)
{
    using Pieces = std::vector<std::string>;
    const std::pair<const char*, Pieces> cases[] = {
        { "1+2+3", { "1", "2", "3" } },
        { "5", { "5" } },
        { "", { "" } },
        { "1+", { "1", "" } },
        { "+", { "", "" } },
    };
    for (const auto& [input, pieces] : cases)
        EXPECT_EQ(GameData::split(input, "+"), pieces) << input;
    // A longer delimiter is matched as a whole; splitting at each dash would leave an empty piece
    // between a and b.
    EXPECT_EQ(GameData::split("a--b", "--"), (Pieces { "a", "b" }));
}

} // namespace
