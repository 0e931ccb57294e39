// Random input over every screen the game has, one road per test with a fixed seed: taps
// anywhere and on buttons that show, drags, waits, and trips to the background and back. What
// must hold throughout: no crash, no sanitizer report (in an asan tree), no currency below 0.
// The roads start as a new player, a returning player with a bonus due, a player without a
// network and one whose app is outdated, so between them they reach every screen.
#include "scenario/StartupScenario.h"

#include "WXSqlite.h"

#include "engine/platform/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <initializer_list>
#include <random>
#include <set>

namespace {

class Monkey : public StartupScenario {
protected:
    // Plays `events` random inputs from `seed`; the classes of every layer that was on screen.
    std::set<std::string> play(unsigned seed, int events)
    {
        std::mt19937 random(seed);
        auto uniform
            = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        std::set<std::string> seen;
        for (int i = 0; i < events; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 99)(random);
            if (kind < 50) {
                tapAt(static_cast<float>(uniform(0, 640)), static_cast<float>(uniform(0, 1136)));
            } else if (kind < 70) {
                // Where a player would aim: a button that shows, wherever it lies.
                const std::vector<engine::Vec2> targets = buttonCentres();
                if (!targets.empty()) {
                    const engine::Vec2 at
                        = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
                    tapAt(at.x + static_cast<float>(uniform(-8, 8)), at.y + static_cast<float>(uniform(-8, 8)));
                }
            } else if (kind < 82) {
                drag(static_cast<float>(uniform(0, 640)), static_cast<float>(uniform(0, 1136)),
                    static_cast<float>(uniform(0, 640)), static_cast<float>(uniform(0, 1136)), uniform(0.05, 0.5));
            } else if (kind < 87) {
                engine::Application::getInstance()->simulateBackground();
                advance(uniform(0, 3));
                engine::Application::getInstance()->simulateForeground();
            } else {
                advance(uniform(0.1, 3));
            }
            noteLayers(getRunningScene(), seen);
            expectNoNegativeCurrency(i);
            if (HasFailure())
                break; // the first fault, with the event that showed it
        }
        shot("end");
        return seen;
    }

    // World centres of the buttons that show: visible themselves and along their parents.
    std::vector<engine::Vec2> buttonCentres() const
    {
        std::vector<engine::Vec2> centres;
        std::vector<engine::Node*> open = { getRunningScene() };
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

    void expectNoNegativeCurrency(int event)
    {
        // Read only what the game made: the read would create the databases otherwise.
        if (!std::filesystem::exists(writablePath() + "data.sqlite"))
            return;
        for (const auto& row :
            WXSqlite::getInstance()->selectData("coin, diamond, crystal", "user_parameter", "id = 1"))
            for (const char* currency : { "coin", "diamond", "crystal" })
                EXPECT_GE(row.at(currency), 0) << currency << " after event " << event;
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

class NewPlayer : public Monkey { };

TEST_F(NewPlayer, RandomInputFromTheFirstStart)
{
    expectSeen(
        play(1, 3000), { "ResServer", "AgreementLayer", "Opening", "EventLayer", "GachaAnimationLayer", "Main" });
}

class ReturningPlayer : public Monkey {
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

class OfflinePlayer : public Monkey {
protected:
    bool offline() const override { return true; }
};

TEST_F(OfflinePlayer, RandomInputOverTheNetworkPopup)
{
    expectSeen(play(3, 1000), { "ResServer", "AgreementLayer" });
}

class OutdatedApp : public Monkey {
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

} // namespace
