// The daily and weekly arena's upper half through the harness: the header with the round and
// its two overlay buttons, the round's enemies at their places with their HP bars, the "vs"
// mark and the party; the stored HP lowered to the line-up's, the round advance when everyone
// is down (and none at the last round or without proof), and the overlays rebuilding the arena.
#include "ArenaScenario.h"

#include "arena/rules/LineUpRules.h"

#include "engine/base/Ref.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

#include <fstream>

namespace {

// Used both for the party and for the extra members of the fault tests.
struct Member {
    int charaId;
    int level;
};

// Three of the sample's characters in the party, slot order.
const Member kParty[] = {{1, 10}, {2, 5}, {3, 7}};

class ArenaView : public ArenaScenario {
protected:
    void seed(const std::string& dir) override
    {
        ArenaScenario::seed(dir);
        // Slots count from 1, so the member at index 0 goes to deck_number 1, and that one alone
        // carries the leader flag. The tests later compare kParty index by index with the frames
        // on screen.
        for (std::size_t i = 0; i < std::size(kParty); ++i)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData(
                "user_character", "chara_id, level, deck_number, leader_flag",
                TextFormat::format("%d, %d, %d, %d", {kParty[i].charaId, kParty[i].level, int(i) + 1, i == 0 ? 1 : 0})));
    }

    static void setRound(int kind, int round)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(rowTable(kind), "round = " + std::to_string(round), "id = 1"));
    }
    // Every kind but 1 reads the weekly table here, so a PVP kind would not get a table of its
    // own.
    static const char* hpTable(int kind) { return kind == 1 ? "arena_daily_enemy" : "arena_enemy"; }
    // The id is the enemy's place in the line-up plus one: the figure at index 0 has row 1.
    static void setHp(int kind, int id, int max, int current)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            hpTable(kind), TextFormat::format("max_hp = %d, current_hp = %d", {max, current}), "id = " + std::to_string(id)));
    }
    static LineUpRules::HpRow storedHp(int kind, int id)
    {
        auto rows = WXSqlite::getInstance()->selectData("max_hp, current_hp", hpTable(kind), "id = " + std::to_string(id));
        // A missing row gives -1 for both values, which no expected HP equals, so the comparison
        // fails cleanly without reading an empty result.
        return rows.empty() ? LineUpRules::HpRow{-1, -1} : LineUpRules::HpRow{rows[0]["max_hp"], rows[0]["current_hp"]};
    }
    // The character's own HP at a level, from the sample's level table.
    static int ownHp(int charaId, int level)
    {
        Common* common = Common::getInstance();
        // Level 1 is the first row, hence level - 1: level 10 reads row 9. The cast drops a
        // fraction, as the HP columns are compared as whole numbers.
        return static_cast<int>(common->cellFloat(common->getCSV("chara/chara_" + std::to_string(charaId)), level - 1, 6));
    }
    // Turns fractions of the visible area into a position, so the expected places hold for any
    // screen size: 0.5 of a width of 640 is 320.
    static engine::Vec2 at(float fx, float fy)
    {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        return engine::Vec2(fx * visible.width, fy * visible.height);
    }
    float barPercent(int i) const
    {
        auto* bar = dynamic_cast<engine::ProgressTimer*>(tryFind("Arena[0]/enemyHpBG" + std::to_string(i) + "/hpBar"));
        // -1 stands for no bar at all, to keep it apart from a bar that is empty at 0.
        return bar ? bar->getPercentage() : -1.f;
    }
    // Returns the frames in child order, which the tests take as slot order. A member that could
    // not be drawn has no frame, so after a gap the index is no longer the slot.
    std::vector<engine::Node*> partyFrames() const
    {
        std::vector<engine::Node*> frames;
        for (engine::Node* child : find("Arena[0]/userCharaIconsLayer")->getChildren())
            if (child->getName() == "rarityBG")
                frames.push_back(child);
        return frames;
    }
    // The world y of the highest pixel the figure's frame draws; -1 when it draws none.
    static float drawnTop(ss::Player* player)
    {
        // Texture rows count from the top and node coordinates from the bottom, so y is flipped,
        // and the half pixel aims at the centre: in a frame 100 high, row 0 lies at 99.5. Scanning
        // from row 0 down, the first pixel with any alpha is the highest one.
        engine::Sprite* frame = player->getFrameSprite();
        engine::Texture2D* texture = frame ? frame->getTexture() : nullptr;
        if (!texture)
            return -1;
        const engine::Size size = frame->getContentSize();
        for (int y = 0; y < static_cast<int>(size.height); ++y)
            for (int x = 0; x < static_cast<int>(size.width); ++x)
                if (texture->getPixel(x, y).a > 0)
                    return frame->convertToWorldSpace(engine::Vec2(x + 0.5f, size.height - y - 0.5f)).y;
        return -1;
    }
    static void expectAt(const engine::Node* node, const engine::Vec2& where, const std::string& what)
    {
        // Positions are products of fractions and sizes, so a hundredth is allowed for rounding.
        // Both axes are checked even if the first is off.
        EXPECT_NEAR(node->getPosition().x, where.x, 0.01f) << what;
        EXPECT_NEAR(node->getPosition().y, where.y, 0.01f) << what;
    }
    // Into the arena and past a rebuild that its set-up may ask for.
    bool openAndSettle()
    {
        if (!openArena())
            return false;
        // A rebuild starts only after the arena is first reached, so some frames have to pass
        // before settling is asked for; otherwise the pointers a test takes could belong to the
        // arena about to go.
        advance(0.2);
        return waitForSettled("Arena", 1);
    }
};

// The line-up is spelled out here and not read from the table, so a wrong reading of the round
// cannot agree with itself.
struct KindCase {
    const char* what;
    int kind;
    int round;
    std::vector<int> charaIds; // the round's line-up in the sample set
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaViewKinds : public ArenaView, public ::testing::WithParamInterface<KindCase> {
protected:
    int startKind() const override { return GetParam().kind; }
};

TEST_P(ArenaViewKinds, TheRoundsEnemiesStandWithBarsAboveTheVsMarkAndTheParty)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    setRound(c.kind, c.round);
    ASSERT_TRUE(openAndSettle());
    advance(0.5);
    shot("whole");

    engine::Node* header = find("Arena[0]/headerBG");
    EXPECT_EQ(header->getLocalZOrder(), 100);
    expectAt(header, at(0.5f, 0.835f), "header");
    EXPECT_EQ(labelText("Arena[0]/headerBG/roundText"), text(35, {c.round}));
    EXPECT_TRUE(isPressable("Arena[0]/headerBG/buildupButton"));
    EXPECT_TRUE(isPressable("Arena[0]/headerBG/formationButton"));
    EXPECT_EQ(tryFind("Arena[0]/headerBG/changeButton"), nullptr);
    // The header's position is its centre, so half its height down is the edge the figures must
    // not cross.
    const float headerBottom = header->getPosition().y - header->getContentSize().height / 2;

    // The places come from the same rules the expectation is built on: this checks that the arena
    // uses them for the right count, not the numbers themselves.
    const auto positions = LineUpRules::enemyPositions(static_cast<int>(c.charaIds.size()));
    ASSERT_EQ(figures(), static_cast<int>(c.charaIds.size())) << dumpTree();
    for (std::size_t i = 0; i < c.charaIds.size(); ++i) {
        SCOPED_TRACE(i);
        ss::Player* player = figure(static_cast<int>(i));
        const std::string id = std::to_string(c.charaIds[i]);
        EXPECT_EQ(player->getDataKey(), "chara" + id);
        EXPECT_EQ(player->getPlayAnimeName(), "chara" + id + "/stay");
        EXPECT_EQ(player->getLoop(), 0);
        EXPECT_FLOAT_EQ(player->getScale(), 0.5f);
        EXPECT_EQ(player->getLocalZOrder(), 0);
        EXPECT_TRUE(player->isVisible());
        expectAt(player, at(positions[i].x, positions[i].y), "figure");
        // What the figure draws stays below the header, which stands above the line-up: the
        // top row may meet its edge, within a screen pixel.
        EXPECT_LE(drawnTop(player), headerBottom + 1);

        const std::string bar = "Arena[0]/enemyHpBG" + std::to_string(i);
        engine::Node* back = find(bar);
        EXPECT_EQ(back->getLocalZOrder(), 1);
        // The bar hangs 70 below its figure and one level above it in z-order, so a figure cannot
        // hide it.
        expectAt(back, player->getPosition() - engine::Vec2(0, 70), "bar");
        EXPECT_FLOAT_EQ(barPercent(static_cast<int>(i)), 100.f);
        EXPECT_NE(tryFind(bar + "/attribute"), nullptr);
        // Nothing of the line-up lies over the bar's frame.
        std::string why;
        // The sprite is no button; isPressable serves here to find out whether something lies over
        // it, and why names what does.
        EXPECT_TRUE(isPressable(bar + "/Sprite[0]", &why)) << why;
    }
    expectAt(find("Arena[0]/vsIcon"), at(0.5f, 0.56f), "vs");

    const auto frames = partyFrames();
    const auto xs = LineUpRules::partyX(static_cast<int>(std::size(kParty)));
    ASSERT_EQ(frames.size(), std::size(kParty));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(frames[i], at(xs[i], 0.472f), "party");
        EXPECT_FLOAT_EQ(frames[i]->getScale(), 0.82f);
        EXPECT_EQ(static_cast<engine::Label*>(frames[i]->getChildByName("levelText"))->getString(),
                  text(34, {kParty[i].level}));
        EXPECT_NE(frames[i]->getChildByName("attribute"), nullptr);
        // The icon is recognised by the picture's path in its dump text, which ties the frame to
        // the member's character and not just to the slot.
        EXPECT_NE(frames[i]->getChildByName("icon")->getDumpDetail().find("chara/" + std::to_string(kParty[i].charaId) + ".png"),
                  std::string::npos);
    }
}

// Five, one and four enemies each ask for a different table of places, and the daily case reads
// its line-up apart from the weekly ones.
INSTANTIATE_TEST_SUITE_P(Rounds, ArenaViewKinds,
                         ::testing::Values(KindCase{"weekly_five", 2, 5, {3, 4, 5, 6, 7}},
                                           KindCase{"weekly_one", 2, 3, {10}},
                                           KindCase{"daily_four", 1, 3, {1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.what); });

// Weekly round 5 stands with 1000, 1000, 1500, 800 and chara 7's own HP at level 10.
TEST_F(ArenaView, TheLineUpsHpLowersTheStoredRowsAndTheFallenAreHidden)
{
    struct Case {
        const char* what;
        LineUpRules::HpRow stored;
        LineUpRules::HpRow after;
        float percent;
        bool visible;
    };
    // The fifth enemy has no fixed HP in the table, so the expected value is looked up at run
    // time.
    const int own = ownHp(7, 10);
    // Case i belongs to row i + 1. The maximum falls to the line-up's HP when it is higher, and
    // the current HP is cut to the new maximum: 1200/1100 against 1000 becomes 1000/1000, where an
    // uncut 1100 would give a bar of 110. 800/600 against 1000 is not raised and stays at 75.
    const Case cases[] = {
        {"1200 over 1000", {1200, 1100}, {1000, 1000}, 100.f, true},
        {"800 under 1000", {800, 600}, {800, 600}, 75.f, true},
        {"down, 2000 over 1500", {2000, 0}, {1500, 0}, 0.f, false},
        {"equal", {800, 200}, {800, 200}, 25.f, true},
        {"-1.0 is its own HP", {100000, 100000}, {own, own}, 100.f, true},
    };
    ASSERT_TRUE(reachHome());
    setRound(2, 5);
    for (int i = 0; i < 5; ++i)
        setHp(2, i + 1, cases[i].stored.max, cases[i].stored.current);
    ASSERT_TRUE(openAndSettle());
    shot("lowered");
    // One enemy down is not enough to advance. The fallen one keeps its figure and its bar at 0
    // and is only hidden.
    EXPECT_EQ(rowValue(2, "round"), 5);
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        const LineUpRules::HpRow stored = storedHp(2, i + 1);
        EXPECT_EQ(stored.max, c.after.max) << c.what;
        EXPECT_EQ(stored.current, c.after.current) << c.what;
        EXPECT_FLOAT_EQ(barPercent(i), c.percent) << c.what;
        ASSERT_NE(figure(i), nullptr) << c.what;
        EXPECT_EQ(figure(i)->isVisible(), c.visible) << c.what;
    }
}

TEST_F(ArenaView, EveryoneDownBelowTheLastRoundBringsTheNextRoundInANewArena)
{
    ASSERT_TRUE(reachHome());
    setRound(2, 4);
    for (int id = 1; id <= 5; ++id)
        setHp(2, id, 900, 0);
    // Pressed directly and not through openArena, because the first, short-lived arena has to be
    // caught before the next one takes its place.
    ASSERT_TRUE(tap("Main[0]/arenaButton"));
    ASSERT_TRUE(waitFor([&] { return arena() != nullptr; }, 2)) << dumpTree();
    // A weak reference turns false once the arena is freed. That tells a new arena from the old
    // one redrawn.
    engine::WeakRef<Arena> first(arena());
    // The first build draws no one: it only advances.
    EXPECT_EQ(rowValue(2, "round"), 5);
    EXPECT_EQ(first->getChildByName("enemyCharacter0"), nullptr);
    // Both conditions are needed: the old arena gone and the new one with its five figures in
    // place.
    ASSERT_TRUE(waitFor([&] { return !first && arena() && figures() == 5; }, 3)) << dumpTree();
    ASSERT_TRUE(waitForSettled("Arena", 1));
    shot("round5");

    EXPECT_EQ(labelText("Arena[0]/headerBG/roundText"), text(35, {5}));
    // The rows held a maximum of 900, below most of these values. Lowering could never reach 1500,
    // so a match proves that the new round wrote its HP afresh.
    const int full[] = {1000, 1000, 1500, 800, ownHp(7, 10)};
    for (int i = 0; i < 5; ++i) {
        const LineUpRules::HpRow stored = storedHp(2, i + 1);
        EXPECT_EQ(stored.max, full[i]) << i;
        EXPECT_EQ(stored.current, full[i]) << i;
        EXPECT_TRUE(figure(i)->isVisible()) << i;
        EXPECT_FLOAT_EQ(barPercent(i), 100.f) << i;
    }
}

// A weekly table and a party the layout cannot take whole: six enemies, one the master table
// lacks, one at a level its table lacks, an HP table of three rows; six party members, the
// fourth unknown. What can be drawn stands, the rest is logged and left out.
class ArenaViewFaults : public ArenaView {
protected:
    void seed(const std::string& dir) override
    {
        ArenaView::seed(dir);
        // Written after the parent's seed, so this table is the one that stays. The stream is a
        // temporary and closes at the end of the statement, so the file is complete before anyone
        // reads it. The second line gives the column types.
        std::ofstream(dir + "resource/csv/arena.csv") << "round,chara_id,level,hp,attack,defense,speed\n"
                                                         "int,int,int,float,float,float,float\n"
                                                         "1,1,5,-1.0,-1.0,-1.0,-1.0\n"
                                                         "1,999,5,500.0,-1.0,-1.0,-1.0\n"
                                                         "1,2,99,-1.0,-1.0,-1.0,-1.0\n"
                                                         "1,3,5,300.0,-1.0,-1.0,-1.0\n"
                                                         "1,4,5,400.0,-1.0,-1.0,-1.0\n"
                                                         "1,5,5,500.0,-1.0,-1.0,-1.0\n"
                                                         "2,1,1,-1.0,-1.0,-1.0,-1.0\n";
        // Slots 4 to 6 behind the three of the party.
        const Member more[] = {{999, 4}, {4, 8}, {5, 9}};
        // Slots continue after the party of three: 3 + 0 + 1 = 4 for the first of them, up to 6
        // for the last.
        for (std::size_t i = 0; i < std::size(more); ++i)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData(
                "user_character", "chara_id, level, deck_number, leader_flag",
                TextFormat::format("%d, %d, %d, 0", {more[i].charaId, more[i].level, int(std::size(kParty) + i) + 1})));
    }
};

TEST_F(ArenaViewFaults, WhatCannotBeDrawnIsLoggedAndLeftOut)
{
    ASSERT_TRUE(reachHome());
    setRound(2, 1);
    // Rows 1 and 3 get far more HP than any line-up would set, so a lowering is easy to see. With
    // the rows above 3 deleted, the fourth and fifth enemies stand without one.
    setHp(2, 1, 100000, 100000);
    setHp(2, 3, 100000, 50000);
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("arena_enemy", "id > 3"));
    ASSERT_TRUE(openAndSettle());
    shot("faults");

    // Five places of the five-enemy table; the unknown second one leaves its place empty.
    const auto positions = LineUpRules::enemyPositions(5);
    // Index 1 is the unknown 999. Its place stays empty and the others do not close up, so index 2
    // still uses the third position. The sixth enemy is past the limit and has no figure at all.
    const int drawn[] = {0, 2, 3, 4};
    EXPECT_EQ(figure(1), nullptr);
    EXPECT_EQ(tryFind("Arena[0]/enemyCharacter5"), nullptr);
    for (int i : drawn) {
        SCOPED_TRACE(i);
        ASSERT_NE(figure(i), nullptr) << dumpTree();
        expectAt(figure(i), at(positions[i].x, positions[i].y), "figure");
        // Only indices 0 and 2 have both a figure and a row, so only they get a bar.
        EXPECT_EQ(tryFind("Arena[0]/enemyHpBG" + std::to_string(i)) != nullptr, i < 3) << "a bar without its row";
    }
    // Its own HP lowers the first; the third has no HP to lower to and keeps its row.
    EXPECT_EQ(storedHp(2, 1).max, ownHp(1, 5));
    // Its level 99 is not in the level table, so -1.0 cannot be turned into an HP. The row stays
    // at 100000/50000 and the bar at half.
    EXPECT_EQ(storedHp(2, 3).max, 100000);
    EXPECT_FLOAT_EQ(barPercent(2), 50.f);
    for (const char* line : {"the first 5 stand", "enemy 999 is not in", "has no row for level 99",
                             "enemy 4 has no HP row", "the party has 6 members", "party member 999"})
        EXPECT_TRUE(logContains(line)) << line;

    // Slots 1 to 5 of six: the unknown fourth member leaves its place empty.
    const auto frames = partyFrames();
    // The spacing is that of five members though four are drawn: the sixth is cut before the
    // places are given out, while the unknown fourth still takes up its own.
    const auto xs = LineUpRules::partyX(5);
    ASSERT_EQ(frames.size(), 4u);
    const int slots[] = {0, 1, 2, 4};
    for (std::size_t i = 0; i < frames.size(); ++i)
        expectAt(frames[i], at(xs[slots[i]], 0.472f), "party " + std::to_string(i));
}

TEST_F(ArenaViewFaults, ARoundWithoutEnemiesDrawsNone)
{
    ASSERT_TRUE(reachHome());
    // The table of this fixture holds rounds 1 and 2 only. An empty line-up must not pass for a
    // beaten one, so the round stays at 3 and the rest of the screen is still built.
    setRound(2, 3);
    ASSERT_TRUE(openAndSettle());
    EXPECT_EQ(figures(), 0);
    EXPECT_EQ(tryFind("Arena[0]/enemyHpBG0"), nullptr);
    EXPECT_EQ(rowValue(2, "round"), 3);
    EXPECT_TRUE(logContains("the round's line-up has no one in it"));
    EXPECT_NE(tryFind("Arena[0]/vsIcon"), nullptr);
}

struct StayCase {
    const char* what;
    int kind;
    int round;
    int lineUp;               // enemies of that round in the sample set
    std::vector<int> current; // current_hp of rows 1 up; none: the table reads no rows
    bool bars;
    const char* logged;
    // Left out in most cases and then null, which means no table refuses its updates.
    const char* refused = nullptr; // a table whose updates fail
};

void PrintTo(const StayCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaViewStays : public ArenaView, public ::testing::WithParamInterface<StayCase> {
protected:
    int startKind() const override { return GetParam().kind; }
};

TEST_P(ArenaViewStays, TheRoundStaysAndTheLineUpIsDrawnAsItStands)
{
    const StayCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    setRound(c.kind, c.round);
    // Empty means that the table is cleared, not that the rows keep their seeded HP.
    if (c.current.empty()) {
        ASSERT_TRUE(WXSqlite::getInstance()->deleteData(hpTable(c.kind), "id > 0"));
    }
    // The maximum is 100 throughout, so the current HP can be read as the bar's percentage: 40
    // gives 40.
    for (std::size_t i = 0; i < c.current.size(); ++i)
        setHp(c.kind, static_cast<int>(i) + 1, 100, c.current[i]);
    // The trigger has to come after setRound and setHp, whose own updates it would refuse.
    if (c.refused) {
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(
            c.refused, std::vector<std::string>{TextFormat::format(
                           "CREATE TRIGGER refuse BEFORE UPDATE ON %s BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           {std::string(c.refused)})}));
    }
    ASSERT_TRUE(openAndSettle());
    engine::WeakRef<Arena> shown(arena());
    advance(0.5);
    shot("stays");
    // A rebuilt arena is another object, so the comparison catches a loop of rebuilds that would
    // look the same on screen.
    EXPECT_EQ(arena(), shown.get()) << "rebuilt";
    EXPECT_EQ(rowValue(c.kind, "round"), c.round);
    EXPECT_EQ(labelText("Arena[0]/headerBG/roundText"), text(35, {c.round}));
    ASSERT_EQ(figures(), c.lineUp);
    for (int i = 0; i < c.lineUp; ++i) {
        SCOPED_TRACE(i);
        const bool alive = i < static_cast<int>(c.current.size()) && c.current[i] > 0;
        // Without rows nobody is known to be down, so everyone is shown without a bar. With rows,
        // a figure is visible only while its HP is above 0.
        EXPECT_EQ(figure(i)->isVisible(), !c.bars || alive);
        EXPECT_EQ(tryFind("Arena[0]/enemyHpBG" + std::to_string(i)) != nullptr, c.bars);
        if (c.bars) {
            EXPECT_FLOAT_EQ(barPercent(i), alive ? static_cast<float>(c.current[i]) : 0.f);
        }
    }
    EXPECT_TRUE(logContains(c.logged)) << c.logged;
}

// Rounds 10 and 5 are the last of weekly and daily, so a full defeat leads nowhere. One case has
// both enemies of the line-up down while row 5 still holds 10, which is enough to stay. When the
// HP of the next round cannot be written, the round already stored is put back, so row and screen
// agree on 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaViewStays,
    ::testing::Values(StayCase{"weekly_last_everyone_down", 2, 10, 2, {0, 0, 0, 0, 0}, true, ""},
                      StayCase{"daily_last_everyone_down", 1, 5, 3, {0, 0, 0, 0, 0}, true, ""},
                      StayCase{"a_row_beyond_the_line_up_alive", 2, 4, 2, {0, 0, 0, 0, 10}, true, ""},
                      StayCase{"one_down_among_the_living", 2, 2, 3, {40, 0, 100, 0, 0}, true, ""},
                      StayCase{"no_rows_read", 2, 4, 2, {}, false, "no row of arena_enemy could be read"},
                      // A failed write must not skip a round nor rebuild for ever.
                      StayCase{"the_round_write_fails", 2, 4, 2, {0, 0, 0, 0, 0}, true, "round 4 could not be left",
                               "arena"},
                      StayCase{"the_hp_write_fails", 1, 2, 3, {0, 0, 0, 0, 0}, true,
                               "the HP of round 3 were not written; the round goes back", "arena_daily_enemy"}),
    [](const ::testing::TestParamInfo<StayCase>& info) { return std::string(info.param.what); });

struct OverlayCase {
    const char* what;
    const char* button;
    const char* layer;
    const char* back; // below the overlay
};

void PrintTo(const OverlayCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaViewOverlays : public ArenaView, public ::testing::WithParamInterface<OverlayCase> { };

TEST_P(ArenaViewOverlays, ClosingTheOverlayRebuildsTheArenaWithTheChangedParty)
{
    const OverlayCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openAndSettle());
    // Taken before the overlay opens, to see later that closing it replaced the arena and did not
    // only remove the layer.
    engine::WeakRef<Arena> before(arena());
    ASSERT_TRUE(tap(std::string("Arena[0]/headerBG/") + c.button));
    advance(0.5);
    const std::string overlay = std::string("Arena[0]/") + c.layer;
    ASSERT_NE(tryFind(overlay), nullptr) << dumpTree();
    EXPECT_EQ(find(overlay)->getLocalZOrder(), Arena::OVERLAY_Z);
    shot("overlay");

    // What the overlay changed while it stood.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_character", "level = 25", "deck_number = 1"));
    ASSERT_TRUE(tap(overlay + "/" + c.back));
    // Two frames are enough because the arena is replaced without a fade. The call has to stand
    // before the local vector named frames, which hides the function from there on.
    frames(2);
    EXPECT_EQ(sceneName(), "Arena");
    EXPECT_EQ(engine::Director::getInstance()->getTransition(), nullptr) << "a fade";
    EXPECT_FALSE(before) << "the arena was not rebuilt";
    ASSERT_NE(arena(), nullptr);
    EXPECT_EQ(tryFind(overlay), nullptr);
    const auto frames = partyFrames();
    ASSERT_FALSE(frames.empty());
    // The first member started at level 10. Showing 25 means the new arena read the party again
    // from the table.
    EXPECT_EQ(static_cast<engine::Label*>(frames[0]->getChildByName("levelText"))->getString(), text(34, {25}));
}

// The two overlays keep their back button at different depths, so each case brings its own path.
INSTANTIATE_TEST_SUITE_P(Buttons, ArenaViewOverlays,
                         ::testing::Values(OverlayCase{"buildup", "buildupButton", "buildupLayer", "footer/backButton"},
                                           OverlayCase{"formation", "formationButton", "formationLayer",
                                                       "LayerColor[0]/footer/backButton"}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.what); });

} // namespace
