/*
 * Builds the strip at the top of the arena, whose content depends on the kind. Daily and weekly
 * show the round and two buttons that lay the buildup and formation screens over the arena. PVP
 * shows a label for the opponent's name, empty at first, with one button for the other opponent
 * and one for the ranking list, both disabled to begin with. Changing the opponent flips a number
 * in Common and rebuilds the arena, so the old line-up is not redrawn in place.
 */
#include "arena/Arena.h"

#include "arena/ArenaWidgets.h"

#include "character/BuildupLayer.h"
#include "character/FormationLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;
using engine::ui::Button;

namespace {

// Above the figures and their marks (0 and 1), below the overlays at OVERLAY_Z (109).
constexpr int kHeaderZ = 100;

// A header button at a share of the header's width, level with its label; disabled ones keep
// their normal look.
Button* addButton(engine::Sprite* header, const char* picture, float share, float y, const char* name,
                  std::function<void()> onEnded)
{
    Button* button = ArenaWidgets::button(picture, std::move(onEnded));
    button->setPosition(Vec2(share * header->getContentSize().width, y));
    header->addChild(button, 0, name);
    return button;
}

} // namespace

void Arena::setHeader()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    Common* common = Common::getInstance();
    engine::Sprite* header = ArenaWidgets::sprite("header.png");
    header->setPosition(0.5f * visible.width, 0.835f * visible.height);
    addChild(header, kHeaderZ, "headerBG");
    const engine::Size size = header->getContentSize();
    const Vec2 labelAt(0.06f * size.width, 0.5f * size.height);

    if (common->mArenaMode != 3) {
        engine::Label* round = ArenaWidgets::label(common->formatText(35, {common->getCurrentArenaRound()}), 24);
        round->setAnchorPoint(Vec2(0, 0.5f));
        round->setPosition(labelAt);
        header->addChild(round, 0, "roundText");
        // Either overlay rebuilds the arena when it is closed, with the party as it left it.
        addButton(header, "btn_kyouka.png", 0.57f, labelAt.y, "buildupButton", [this] {
            // When the overlay cannot be created, the press leaves the arena as it is.
            if (auto* layer = BuildupLayer::create())
                addChild(layer, OVERLAY_Z);
        });
        addButton(header, "btn_change.png", 0.83f, labelAt.y, "formationButton", [this] {
            if (auto* layer = FormationLayer::create())
                addChild(layer, OVERLAY_Z);
        });
        return;
    }

    engine::Label* opponent = ArenaWidgets::label("", 24);
    opponent->setAnchorPoint(Vec2(0, 0.5f));
    opponent->setPosition(labelAt);
    header->addChild(opponent, 0, "enemyUserNameText");
    // Both wait for the opponents (onPVPLoaded).
    Button* change = addButton(header, "btn_arena_change.png", 0.61f, labelAt.y, "changeButton",
                               [this] { changeOpponent(); });
    Button* ranker = addButton(header, "btn_arena_ranker.png", 0.835f, labelAt.y, "rankerButton",
                               [this] { setPVPRankingLayer(); });
    for (Button* button : {change, ranker}) {
        button->setEnabled(false);
        button->setBright(true);
    }
}

void Arena::changeOpponent()
{
    // Off at once but still bright: a second press before the rebuild does nothing.
    if (auto* header = getChildByName("headerBG"))
        if (auto* change = dynamic_cast<Button*>(header->getChildByName("changeButton"))) {
            change->setEnabled(false);
            change->setBright(true);
        }
    Common* common = Common::getInstance();
    // 1 becomes 2 and anything else becomes 1, so the number ends up as 1 or 2 whatever it held
    // before. It has to be set before reload, so that the new arena is built with it.
    common->mPVPEnemyNo = common->mPVPEnemyNo == 1 ? 2 : 1;
    reload();
}
