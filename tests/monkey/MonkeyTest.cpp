// Random input over every screen the game has, one road per test with a fixed seed: taps
// anywhere and on buttons that show, drags, waits, and trips to the background and back. What
// must hold throughout: no crash, no sanitizer report (in an asan tree), no currency below 0
// and none stored outside the int range. BRIGHTMOOR_MONKEY_SEED (a decimal number) moves every
// road onto other draws; each road prints the seed it plays.
// The roads start as a new player, a returning player with a bonus due, a player without a
// network, one whose app is outdated, a battle in each of its modes and the island town, new
// and grown, so between them they reach every screen.
#include "game/battle/FightScenario.h"
#include "game/home/HomeScenario.h"
#include "scenario/StartupScenario.h"
#include "scenario/TownScenario.h"

#include "WXSqlite.h"
#include "gacha_shop/Gacha.h"
#include "home/Main.h"

#include "engine/base/Seams.h"
#include "engine/platform/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>

namespace {

// Added to every road's own seed; 0 (the variable unset) plays the fixed roads.
unsigned seedOffset()
{
    static const unsigned offset = [] {
        const char* text = std::getenv("BRIGHTMOOR_MONKEY_SEED");
        if (!text || !*text)
            return 0u;
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*text < '0' || *text > '9' || *end || errno || value > UINT_MAX) {
            std::printf("monkey: BRIGHTMOOR_MONKEY_SEED \"%s\" is no decimal seed; the fixed seeds play\n", text);
            return 0u;
        }
        return static_cast<unsigned>(value);
    }();
    return offset;
}

template <class Scenario> class Monkey : public Scenario {
protected:
    void TearDown() override
    {
        engine::resetRandomSource();
        Scenario::TearDown();
    }

    // Plays `events` random inputs from `road` (moved by the seed offset), which also feeds the
    // game's own draws; the classes of every layer that was on screen.
    std::set<std::string> play(unsigned road, int events)
    {
        const unsigned seed = road + seedOffset();
        std::printf("monkey: seed %u (road %u, BRIGHTMOOR_MONKEY_SEED=%u)\n", seed, road, seedOffset());
        std::fflush(stdout);
        ::testing::Test::RecordProperty("seed", std::to_string(seed));
        auto game = std::make_shared<std::mt19937>(seed + 1000);
        engine::setRandomSource([game] { return static_cast<uint32_t>((*game)()); });
        std::mt19937 random(seed);
        auto uniform
            = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        std::set<std::string> seen;
        for (int i = 0; i < events; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 99)(random);
            if (kind < 50) {
                this->tapAt(static_cast<float>(uniform(0, 640)), static_cast<float>(uniform(0, 1136)));
            } else if (kind < 70) {
                // Where a player would aim: a button that shows, wherever it lies.
                const std::vector<engine::Vec2> targets = buttonCentres();
                if (!targets.empty()) {
                    const engine::Vec2 at
                        = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
                    this->tapAt(at.x + static_cast<float>(uniform(-8, 8)), at.y + static_cast<float>(uniform(-8, 8)));
                }
            } else if (kind < 82) {
                // Half of them short strokes, as a finger tracing from one panel to the next.
                const float x = static_cast<float>(uniform(0, 640));
                const float y = static_cast<float>(uniform(0, 1136));
                const double reach = kind < 76 ? 150 : 1136;
                this->drag(x, y, static_cast<float>(x + uniform(-reach, reach)),
                    static_cast<float>(y + uniform(-reach, reach)), uniform(0.05, 0.5));
            } else if (kind < 87) {
                engine::Application::getInstance()->simulateBackground();
                this->advance(uniform(0, 3));
                engine::Application::getInstance()->simulateForeground();
            } else {
                this->advance(uniform(0.1, 3));
            }
            noteLayers(this->getRunningScene(), seen);
            expectWalletInRange(i, seed);
            if (this->HasFailure())
                break; // the first fault, with the event that showed it
        }
        this->shot("end");
        return seen;
    }

    // World centres of the buttons that show: visible themselves and along their parents.
    std::vector<engine::Vec2> buttonCentres() const
    {
        std::vector<engine::Vec2> centres;
        std::vector<engine::Node*> open = { this->getRunningScene() };
        while (!open.empty()) {
            engine::Node* node = open.back();
            open.pop_back();
            if (!node || !node->isVisible())
                continue;
            if (dynamic_cast<engine::ui::Widget*>(node)) {
                const engine::Size size = node->getContentSize();
                centres.push_back(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            }
            for (engine::Node* child : node->getChildren())
                open.push_back(child);
        }
        return centres;
    }

    static void noteLayers(engine::Node* node, std::set<std::string>& seen)
    {
        if (!node)
            return;
        if (dynamic_cast<engine::Layer*>(node))
            seen.insert(engine::demangledClassName(node));
        for (engine::Node* child : node->getChildren())
            noteLayers(child, seen);
    }

    void expectWalletInRange(int event, unsigned seed)
    {
        // Read only what the game made: the read would create the databases otherwise.
        if (!std::filesystem::exists(this->writablePath() + "data.sqlite"))
            return;
        auto* db = WXSqlite::getInstance();
        for (const auto& row : db->selectData("coin, diamond, crystal", "user_parameter", "id = 1"))
            for (const char* currency : { "coin", "diamond", "crystal" })
                EXPECT_GE(row.at(currency), 0) << currency << " after event " << event << ", seed " << seed;
        // A read holds a stored value inside the int range, so the row itself is asked.
        EXPECT_TRUE(db->selectData("id", "user_parameter",
                          "id = 1 AND (coin > 2147483647 OR diamond > 2147483647 OR crystal > 2147483647)")
                        .empty())
            << "a balance stored above the int range after event " << event << ", seed " << seed;
    }

    // Every layer of `wanted` was on screen at some point.
    static void expectSeen(const std::set<std::string>& seen, std::initializer_list<const char*> wanted)
    {
        std::string all;
        for (const std::string& name : seen)
            all += name + " ";
        for (const char* layer : wanted)
            EXPECT_TRUE(seen.count(layer)) << layer << " never came; seen: " << all;
    }
};

class NewPlayer : public Monkey<StartupScenario> { };

TEST_F(NewPlayer, RandomInputFromTheFirstStart)
{
    expectSeen(
        play(1, 3000), { "ResServer", "AgreementLayer", "Opening", "EventLayer", "GachaAnimationLayer", "Main" });
}

class ReturningPlayer : public Monkey<StartupScenario> {
protected:
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        // The sample server's date is fixed: the last bonus was the day before.
        UD::saveString("LoginBonusDate", std::to_string(1704067200 - 86400));
    }
};

TEST_F(ReturningPlayer, RandomInputFromTheLoginBonus)
{
    expectSeen(play(2, 2000), { "ResManage", "Main" });
}

class OfflinePlayer : public Monkey<StartupScenario> {
protected:
    bool offline() const override { return true; }
};

TEST_F(OfflinePlayer, RandomInputOverTheNetworkPopup)
{
    expectSeen(play(3, 1000), { "ResServer", "AgreementLayer" });
}

class OutdatedApp : public Monkey<StartupScenario> {
protected:
    std::vector<std::string> serverArgs() const override { return { "--appver", "2" }; }
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
    }
};

TEST_F(OutdatedApp, RandomInputOverTheUpdatePrompt)
{
    expectSeen(play(4, 1000), { "AppUpdateLayer" });
}

// A battle of each mode with its first wave ready, so the board takes traces; where it leads
// afterwards (home, the arena) the monkey goes on for the rest of a bout.
class Battle : public Monkey<FightScenario>, public ::testing::WithParamInterface<int> { };

TEST_P(Battle, RandomInputOnTheBoardAndBeyond)
{
    // In bouts: a battle left (for home or the arena) is opened again for the next one.
    std::set<std::string> seen;
    for (unsigned bout = 0; bout < 3 && !HasFailure(); ++bout) {
        if (findAll("Fight").empty()) {
            ASSERT_TRUE(open(GetParam()));
            advance(1.0); // the panels have fallen in
            readyWave();
        }
        seen.merge(play(100 * static_cast<unsigned>(GetParam()) + bout, 500));
    }
    expectSeen(seen, { "Fight" });
}

INSTANTIATE_TEST_SUITE_P(Modes, Battle, ::testing::Values(Fight::MODE_STAGE, Fight::MODE_ARENA, Fight::MODE_ARENA_AUTO),
    [](const ::testing::TestParamInfo<int>& info) {
        return info.param == Fight::MODE_STAGE ? "Stage" : info.param == Fight::MODE_ARENA ? "Arena" : "AutoBattle";
    });

// The island entered from home, as a new town and as one with buildings to harvest; the
// monkey's draws bring visiting cats as well.
class Island : public Monkey<TownScenario>, public ::testing::WithParamInterface<bool> {
protected:
    void seedTown() override
    {
        if (!GetParam())
            return;
        UD::saveBool("help_1", true);
        for (int id : { 49, 50, 51, 52 })
            buy(id, 1, kNow - 1000);
    }
};

TEST_P(Island, RandomInputInTheTown)
{
    // In bouts: a town left (for home, and maybe on from there) is entered again from home.
    std::set<std::string> seen;
    for (unsigned bout = 0; bout < 10 && !HasFailure(); ++bout) {
        if (!town()) {
            if (sceneName() != "Main")
                engine::Director::getInstance()->replaceScene(Main::createScene());
            enterIsland();
        }
        seen.merge(play((GetParam() ? 2000 : 1000) + bout, 150));
    }
    expectSeen(seen, { "TownScene" });
}

// The gacha for a player with diamonds and crystals to spend: draws of every size, their
// shows, the tabs between kinds; no balance may go below 0 however the presses fall.
class GachaRoad : public Monkey<HomeScenario> {
protected:
    void seedMore(const std::string& /*dir*/) override
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "diamond = 230, crystal = 30", "id = 1"));
    }
};

TEST_F(GachaRoad, RandomInputOverTheDrawsAndTheirShows)
{
    // In bouts: a gacha left (for home, the arena ...) is opened again, on another kind.
    std::set<std::string> seen;
    for (unsigned bout = 0; bout < 4 && !HasFailure(); ++bout) {
        if (findAll("Gacha").empty()) {
            engine::Director::getInstance()->replaceScene(Gacha::createScene(static_cast<int>(1 + bout * 4)));
            frames(2);
        }
        seen.merge(play(3000 + bout, 200));
    }
    expectSeen(seen, { "Gacha" });
}

INSTANTIATE_TEST_SUITE_P(Towns, Island, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Grown" : "New"; });

// The full-wallet round: every balance at the maximum before the first input, so every grant on
// the way (drops, harvests, rewards, sales) meets the bound.
void fillWallet()
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter",
        "coin = " + std::to_string(INT_MAX) + ", diamond = " + std::to_string(INT_MAX)
            + ", crystal = " + std::to_string(INT_MAX),
        "id = 1"));
}

class FullWalletBattle : public Monkey<FightScenario> {
protected:
    void seed(const std::string& dir) override
    {
        FightScenario::seed(dir);
        fillWallet();
    }
};

TEST_F(FullWalletBattle, RandomInputOnTheBoardAndBeyond)
{
    std::set<std::string> seen;
    for (unsigned bout = 0; bout < 3 && !HasFailure(); ++bout) {
        if (findAll("Fight").empty()) {
            ASSERT_TRUE(open(Fight::MODE_STAGE));
            advance(1.0);
            readyWave();
        }
        seen.merge(play(5000 + bout, 400));
    }
    expectSeen(seen, { "Fight" });
}

class FullWalletTown : public Monkey<TownScenario> {
protected:
    void seedTown() override
    {
        UD::saveBool("help_1", true);
        for (int id : { 49, 50, 51, 52 })
            buy(id, 1, kNow - 1000);
        fillWallet();
    }
};

TEST_F(FullWalletTown, RandomInputInTheTown)
{
    std::set<std::string> seen;
    for (unsigned bout = 0; bout < 6 && !HasFailure(); ++bout) {
        if (!town()) {
            if (sceneName() != "Main")
                engine::Director::getInstance()->replaceScene(Main::createScene());
            enterIsland();
        }
        seen.merge(play(6000 + bout, 150));
    }
    expectSeen(seen, { "TownScene" });
}

class FullWalletHome : public Monkey<HomeScenario> {
protected:
    void seedMore(const std::string& /*dir*/) override
    {
        for (int chara = 1; chara <= 4; ++chara)
            addMember(chara, chara, chara == 1);
        fillWallet();
    }
};

TEST_F(FullWalletHome, RandomInputFromHome)
{
    show([] { return Main::createScene(); });
    expectSeen(play(7000, 1200), { "Main" });
}

} // namespace
