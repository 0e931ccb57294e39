#pragma once

// A new player's road through the harness: a fresh install against the dev server, the terms,
// the opening, the campaign and the tutorial draw, and from home into story stages played by
// auto play, as a player presses through them. The battle's draws come from a seeded generator.
#include "StartupScenario.h"

#include "game/gacha_shop/PresentationSteps.h"

#include "Common.h"
#include "WXSqlite.h"
#include "battle/Fight.h"

#include "engine/base/Seams.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <memory>
#include <random>
#include <string>

class NewPlayerScenario : public StartupScenario {
protected:
    // The seed of the program's random source for this run.
    virtual unsigned randomSeed() const { return 1; }

    void seed(const std::string& /*dir*/) override
    {
        auto generator = std::make_shared<std::mt19937>(randomSeed());
        engine::setRandomSource([generator] { return static_cast<uint32_t>((*generator)()); });
    }

    void TearDown() override
    {
        StartupScenario::TearDown();
        engine::resetRandomSource();
    }

    int value(const std::string& column, const std::string& table, const std::string& where = "id = 1") const
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() ? -1 : rows[0][column];
    }
    int coins() const { return value("coin", "user_parameter"); }
    int diamonds() const { return value("diamond", "user_parameter"); }
    int crystals() const { return value("crystal", "user_parameter"); }

    std::string pathOf(engine::Node* node) const { return engine::NodePath::pathOf(getRunningScene(), node); }

    // Closes a guide popup that a player can close; true when one was closed.
    bool closeGuide()
    {
        engine::Node* popup = named("tutorialPopup");
        if (!popup || !popup->getChildByName("close"))
            return false;
        const std::string close = pathOf(popup) + "/close";
        if (!isPressable(close))
            return false;
        tap(close);
        advance(0.1);
        return true;
    }

    // Terms, opening, campaign claim with one box, the tutorial draw kept, and home.
    void playFirstRun()
    {
        reachOpening();
        if (!HasFatalFailure())
            playOpening();
    }
    void reachOpening()
    {
        ASSERT_TRUE(acceptTerms(10)) << dumpTree();
        ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty(); }, 30)) << dumpTree();
    }
    void playOpening()
    {
        advance(11); // the opening's text scrolls before a touch leads on
        const std::string frame = "Opening[0]/EventLayer[0]/headerBG";
        ASSERT_TRUE(waitFor(
            [&] {
                tapAt(320, 100);
                return tryFind(frame + "/claim") != nullptr;
            },
            3))
            << dumpTree();
        advance(0.6);
        shot("01-campaign");
        ASSERT_TRUE(tap(frame + "/claim"));
        ASSERT_TRUE(waitForNode(frame + "/#3", 1)) << dumpTree();
        ASSERT_TRUE(tap(frame + "/#3"));
        ASSERT_TRUE(waitFor([&] { return !findAll("GachaAnimationLayer").empty(); }, 4)) << dumpTree();
        const std::string draw = pathOf(findAll("GachaAnimationLayer").front());
        ASSERT_TRUE(presentation::watchToPanel(*this, draw));
        presentation::touchScreen(*this);
        ASSERT_TRUE(waitForNode(draw + "/firstRunPopup/accept", 1)) << dumpTree();
        shot("02-tutorial-draw");
        ASSERT_TRUE(tap(draw + "/firstRunPopup/accept"));
        ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();
        advance(1.1);
        shot("03-home");
    }

    // From home through the stage select into its newest stage; false when it did not open.
    bool enterNewestStage()
    {
        while (closeGuide()) {
        }
        if (!waitFor([&] { return named("stageTab") && isPressable(pathOf(named("stageTab"))); }, 3)) {
            ADD_FAILURE() << "no stage tab to press\n" << dumpTree();
            return false;
        }
        tap(pathOf(named("stageTab")));
        if (!waitFor([&] { return !findAll("Stage").empty() && !engine::Director::getInstance()->isInTransition(); },
                3)) {
            ADD_FAILURE() << "the stage select never came\n" << dumpTree();
            return false;
        }
        while (closeGuide()) {
        }
        auto* list = dynamic_cast<engine::ui::ListView*>(find("Stage[0]/#106"));
        if (!list || list->getItems().empty()) {
            ADD_FAILURE() << "no stage row\n" << dumpTree();
            return false;
        }
        // The row takes the touch beside its name, where a finger lands on it.
        engine::Node* row = list->getItem(0);
        const engine::Vec2 at = row->convertToWorldSpace(
            engine::Vec2(row->getContentSize().width * 0.65f, row->getContentSize().height * 0.5f));
        tapAt(at.x, at.y);
        if (!waitForScene("Fight", 3)) {
            ADD_FAILURE() << "the stage did not open\n" << dumpTree();
            return false;
        }
        return true;
    }

    // Switches auto play on with its button once the battle lets a player press it.
    void switchAutoOn()
    {
        const std::string button = "Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON);
        ASSERT_TRUE(waitFor(
            [&] {
                closeGuide();
                return !tryFind("Fight[0]/stageNameModal") && isPressable(button);
            },
            10))
            << dumpTree();
        tap(button);
        advance(0.2);
        ASSERT_TRUE(UD::loadBool("PuzzleAutoMode")) << "the auto button did not switch auto play on";
    }

    struct StageResult {
        bool ended = false;
        bool won = false;
        bool continueOffered = false;
    };
    // Lets auto play fight the stage to its end, closing the guides that come up; then home.
    StageResult watchStage(double seconds = 900)
    {
        StageResult result;
        const std::string continuePath = "Fight[0]/#" + std::to_string(Fight::TAG_CONTINUE);
        clearLog();
        waitFor(
            [&] {
                closeGuide();
                result.continueOffered = result.continueOffered || tryFind(continuePath) != nullptr;
                return result.continueOffered || logContains("setVictoryOrDefeat : ");
            },
            seconds);
        result.ended = logContains("setVictoryOrDefeat : ");
        result.won = logContains("setVictoryOrDefeat : 1 0");
        return result;
    }
};
