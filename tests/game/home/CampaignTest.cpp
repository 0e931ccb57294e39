// The one-time campaign on the home screen: the claim, the five boxes with the middle one's
// 20 diamonds, the free draw after the box, a refused claim, and the weighted first draw.
#include "game/home/ExtrasScenario.h"

#include "gacha_shop/GachaAnimationLayer.h"
#include "home/EventLayer.h"
#include "home/Main.h"

#include "engine/base/Seams.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

namespace {

// Node paths, where "[0]" picks the first node of that name. The frame's path is built from this
// one, so this constant has to be defined first.
const std::string kLayer = "Main[0]/EventLayer[0]";
const std::string kFrame = kLayer + "/headerBG";

// Opens the home screen with the campaign on offer. The boxes are tagged 1 to 5 inside the frame
// and their hit areas 11 to 15 on the layer, so box n belongs to area n + 10.
class Campaign : public ExtrasScenario {
protected:
    void seedMore(const std::string&) override
    {
        // A row with id 1 is what claimed() looks for. Renumbering it to 0 keeps the row but makes
        // the campaign count as unclaimed.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("campaign", "id = 0", "id = 1")); // not claimed yet
    }
    void TearDown() override
    {
        // The random source is global to the engine, so a fixed one would leak into later tests if
        // it were not put back.
        engine::resetRandomSource();
        ExtrasScenario::TearDown();
    }
    void openHome() { show([] { return Main::createScene(); }); }
    static bool claimed() { return !WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty(); }
    std::string box(int n) const { return kFrame + "/#" + std::to_string(n); }
    ss::Player* player(int n) const { return dynamic_cast<ss::Player*>(find(box(n))); }
    int hitAreas() const
    {
        // Adds one for each tag that is found: 5 while a box may be chosen, 0 once one has been
        // opened.
        int count = 0;
        for (int tag = 11; tag <= 15; ++tag)
            count += tryFind(kLayer + "/#" + std::to_string(tag)) != nullptr;
        return count;
    }
    GachaAnimationLayer* presentation() const
    {
        auto all = findAll("GachaAnimationLayer");
        // Null until the draw is on screen, which lets the tests both wait for it and check that
        // it never came.
        return all.empty() ? nullptr : static_cast<GachaAnimationLayer*>(all[0]);
    }
};

TEST_F(Campaign, ARefusedRecordLeavesThePopupAsItWas)
{
    openHome();
    const int before = diamonds();
    EXPECT_EQ(labelText(kFrame + "/title"), "はじめてキャンペーン");
    EXPECT_EQ(labelText(kFrame + "/message"), "ダイヤ10個をプレゼント！");
    EXPECT_EQ(labelText(kFrame + "/diamondBG/diamond"), std::to_string(before));
    // Makes the insert that records the claim fail. Diamonds, texts and button must then stay as
    // they were, so nothing is given without a record and the player can try again.
    refuse("campaign", "INSERT");
    ASSERT_TRUE(tap(kFrame + "/claim"));
    frames(1);
    EXPECT_FALSE(claimed());
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(labelText(kFrame + "/title"), "はじめてキャンペーン");
    EXPECT_EQ(tryFind(box(1)), nullptr) << "no boxes";
    EXPECT_TRUE(isPressable(kFrame + "/claim")) << "to be pressed again";
}

// What one box must lead to: the diamonds on top of the claim's 10, the picture of the result and
// the sound that goes with it.
struct Pick {
    int box;
    int extra;
    const char* picture;
    const char* sound;
};

class CampaignBox : public Campaign, public ::testing::WithParamInterface<Pick> {};

TEST_P(CampaignBox, TheClaimThenOneBoxThenTheStoredFreeDraw)
{
    const Pick& pick = GetParam();
    engine::setRandomSource([] { return 0u; }); // r = 1: the last row of "first_gacha"
    openHome();
    // Amounts are checked against this starting value: 10 more after the claim, then 30 more in
    // total for box 3 and still 10 for box 1.
    const int before = diamonds();
    const int mission6 = value("progress", "mission", "id = 6");
    ASSERT_TRUE(tap(kFrame + "/claim"));
    frames(1);
    EXPECT_TRUE(claimed());
    EXPECT_EQ(diamonds(), before + 10);
    EXPECT_EQ(labelText(kFrame + "/diamondBG/diamond"), std::to_string(before + 10)) << "the popup's own counter";
    EXPECT_EQ(labelText("Main[0]/headerBG/diamondBG/diamond"), std::to_string(before + 10));
    EXPECT_EQ(labelText(kFrame + "/title"), "宝箱チャンス！");
    EXPECT_EQ(labelText(kFrame + "/message"), "当たりの箱でダイヤ20個！\n箱をひとつ選んでください。");
    EXPECT_EQ(tryFind(kFrame + "/claim"), nullptr);
    ASSERT_EQ(hitAreas(), 5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(player(n)->getPlayAnimeName(), "ss_drop/box1");
        // Each hit area covers its box, whatever the popup's width.
        engine::Node* area = find(kLayer + "/#" + std::to_string(n + 10));
        const engine::Rect hit = area->getBoundingBox();
        const engine::Size size = player(n)->getContentSize();
        for (const engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, size.height)}) {
            // The corner goes from the box's own space to the world and then into the space of the
            // area's parent, because a bounding box is expressed in its parent's coordinates. Two
            // opposite corners are enough for an upright rectangle.
            const engine::Vec2 at = area->getParent()->convertToNodeSpace(player(n)->convertToWorldSpace(corner));
            EXPECT_TRUE(hit.containsPoint(at)) << "box " << n << " corner " << at.x << "," << at.y;
        }
    }
    if (pick.box == 3)
        shot("campaign-boxes");

    // A press between two boxes is swallowed and opens none.
    const engine::Vec2 one = player(1)->convertToWorldSpace(engine::Vec2(player(1)->getContentSize().width / 2, 0));
    const engine::Vec2 two = player(2)->convertToWorldSpace(engine::Vec2(player(2)->getContentSize().width / 2, 0));
    // Both points are the bottom middle of their box, so the average of their x lies halfway
    // between boxes 1 and 2.
    tapAt((one.x + two.x) / 2, one.y);
    EXPECT_EQ(hitAreas(), 5);

    // Forgets the claim's sounds, so those heard below come from opening the box.
    forgetSounds();
    ASSERT_TRUE(tap(box(pick.box)));
    EXPECT_EQ(player(pick.box)->getPlayAnimeName(), "ss_drop/box1_open");
    EXPECT_EQ(diamonds(), before + 10 + pick.extra);
    EXPECT_TRUE(heard("se_box1_open"));
    EXPECT_TRUE(heard(pick.sound));
    EXPECT_EQ(hitAreas(), 0);
    // A second box does nothing.
    const int other = pick.box == 1 ? 2 : 1;
    // A pick of 3 tries box 1 next, a pick of 1 tries box 2. The closed animation and the
    // unchanged diamonds show that the first choice is final.
    ASSERT_TRUE(tap(box(other)));
    EXPECT_EQ(player(other)->getPlayAnimeName(), "ss_drop/box1");
    EXPECT_EQ(diamonds(), before + 10 + pick.extra);

    auto* result = find(kLayer + "/result");
    EXPECT_FALSE(result->isVisible());
    // The picture is already set while the result is still hidden, so it can be checked before the
    // wait.
    EXPECT_NE(result->getDumpDetail().find(pick.picture), std::string::npos);
    advance(1.5);
    EXPECT_TRUE(result->isVisible());

    // The box plays out (half a second), then 1.5 s more to the draw.
    ASSERT_TRUE(waitFor([&] { return presentation() != nullptr; }, 3));
    EXPECT_TRUE(findAll("EventLayer").empty()) << "the layer is gone";
    EXPECT_EQ(presentation()->getParent(), find("Main[0]"));
    EXPECT_EQ(presentation()->getCharaID(), 5);
    EXPECT_NE(engine::Audio::getInstance()->getBackgroundMusicPath().find("bgm_gacha"), std::string::npos);
    // Past the first run the presentation keeps nothing: the campaign stored the character.
    auto stored = WXSqlite::getInstance()->selectData("chara_id, deck_number, leader_flag", "user_character", "id > 0");
    // Exactly one row: if the presentation stored the character as well, there would be two.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["chara_id"], 5);
    EXPECT_EQ(stored[0]["deck_number"], 0) << "outside the party";
    EXPECT_EQ(stored[0]["leader_flag"], 0);
    EXPECT_FALSE(WXSqlite::getInstance()->selectData("id", "character_book", "id = 5").empty());
    EXPECT_FALSE(WXSqlite::getInstance()->selectData("skill_id", "character_skill", "user_character_id > 0").empty())
        << "its first skills";
    EXPECT_EQ(value("progress", "mission", "id = 6"), mission6) << "no mission counted";
}

// Box 3 is the winning one; box 1 stands for the losing boxes.
INSTANTIATE_TEST_SUITE_P(Boxes, CampaignBox,
    ::testing::Values(Pick{3, 20, "icon_chance_atari.png", "se_coingetfin"},
                      Pick{1, 0, "icon_chance_hazure.png", "se_lost"}),
    [](const auto& info) { return "box" + std::to_string(info.param.box); });

// Two ways for the free draw to fail after a valid claim: the character's insert is refused, or
// the table has no rows. Both must close the campaign, log the reason and leave no character
// behind.
TEST_F(Campaign, AFreeDrawThatCannotBeStoredIsNotShownAndAnEmptyTableEndsTheCampaign)
{
    struct Case {
        std::vector<std::string> firstGacha;
        bool refused;
        const char* log;
    };
    const Case cases[] = {
        {{"5,1,1"}, true, "could not be stored"},
        {{}, false, "no free draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Moves the previous round's claim from id 1 to 101, so the campaign is offered again. In
        // the first round there is no row with id 1 and nothing changes.
        WXSqlite::getInstance()->updateData("campaign", "id = id + 100", "id = 1"); // offered again
        writeCsv("first_gacha", c.firstGacha);
        if (c.refused)
            refuse("user_character", "INSERT");
        openHome();
        clearLog();
        ASSERT_TRUE(tap(kFrame + "/claim"));
        ASSERT_TRUE(tap(box(2)));
        // Longer than the box's half second plus the 1.5 s that follow, so a presentation would be
        // up by now if one were coming.
        advance(3);
        EXPECT_TRUE(findAll("EventLayer").empty()) << "the campaign ended";
        EXPECT_EQ(presentation(), nullptr);
        EXPECT_TRUE(logContains(c.log));
        EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_character", "id > 0").empty());
        if (c.refused)
            refuse("user_character", "INSERT", false);
    }
}

// Calls the draw directly, without opening a screen, and checks which row a given random number
// selects.
class FirstDraw : public ExtrasScenario {
protected:
    void TearDown() override
    {
        engine::resetRandomSource();
        ExtrasScenario::TearDown();
    }
    static std::pair<int, int> drawWith(uint32_t random)
    {
        engine::setRandomSource([random] { return random; });
        auto drawn = EventLayer::playGacha();
        // Both keys are read with at(), so a draw that yields nothing must still contain them, as
        // zeros.
        return {drawn.at("charaID"), drawn.at("charaLevel")};
    }
};

TEST_F(FirstDraw, TheLastRowTakesTheSmallestValues)
{
    struct Case {
        std::vector<std::string> rows;
        uint32_t random; // r = random % total + 1
        int chara;
        int level;
    };
    // Columns are character, level and weight. The weights add up to 100 and are counted from the
    // last row upwards: r 1 to 20 gives 13, 21 to 50 gives 12, 51 to 100 gives 11.
    const std::vector<std::string> weighted = {"11,1,50", "12,2,30", "13,3,20"};
    // The weighted rows sit on both edges of each range. For 199, 199 % 100 + 1 is 100 again, and
    // for the single row 3 % 5 + 1 is 4, within its weight of 5. A total of 0 or less, such as -3
    // + 1 = -2, must give zeros rather than reach the remainder.
    const Case cases[] = {
        {weighted, 0, 13, 3},    // r 1
        {weighted, 19, 13, 3},   // r 20
        {weighted, 20, 12, 2},   // r 21
        {weighted, 49, 12, 2},   // r 50
        {weighted, 50, 11, 1},   // r 51
        {weighted, 99, 11, 1},   // r 100
        {weighted, 199, 11, 1},  // the remainder wraps: r 100
        {{"7,4,5"}, 3, 7, 4},    // one row always
        {{"8,1,1", "9,1,0"}, 0, 8, 1}, // weight 0 is never drawn
        {{"8,1,1", "9,1,0"}, 7, 8, 1},
        {{}, 5, 0, 0},                 // no rows
        {{"8,1,0", "9,1,0"}, 5, 0, 0}, // total 0
        {{"8,1,-3", "9,1,1"}, 5, 0, 0}, // total below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows.size() << " rows, random " << c.random);
        writeCsv("first_gacha", c.rows);
        clearLog();
        EXPECT_EQ(drawWith(c.random), std::make_pair(c.chara, c.level));
        // The log line has to appear exactly when the character is 0, so a successful draw must
        // not write it either.
        EXPECT_EQ(logContains("nothing drawn"), c.chara == 0);
    }
}

} // namespace
