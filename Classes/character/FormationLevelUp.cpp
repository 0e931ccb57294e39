// A member's level-up button: a tap buys one level, holding it previews the next.
#include "character/FormationLayer.h"

#include "Animations.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"
#include "character/LevelUpStep.h"

#include "sskit/SS5Player.h"

#include "arena/ArenaWidgets.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <string>

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;


void FormationLayer::addLevelUpButton(Member& member)
{
    Layout* slot = member.slot;
    // No "se_touch": the level-up plays its own effect.
    Button* button = Button::create("btn_lvup.png", "btn_lvup.png");
    if (!button)
        button = Button::create();
    button->setPosition(Vec2(slot->getContentSize().width * 0.622f, slot->getContentSize().height * 0.455f));
    slot->addChild(button, 0, "levelUpButton");
    const engine::Size bs = button->getContentSize();
    // Above the pictures, which a level-up loads anew.
    CharaScreen::addLabel(button, "", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.52f, bs.height * 0.5f), "diamondPrice")
        ->setLocalZOrder(1);
    CharaScreen::addLabel(button, "", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.92f, bs.height * 0.5f), "coinPrice")
        ->setLocalZOrder(1);
    member.levelUpButton = button;
    button->addTouchEventListener([this, member](engine::Ref*, Widget::TouchEventType type) {
        switch (type) {
        case Widget::TouchEventType::BEGAN:
            setBuiltResult(member.slot, member.id);
            break;
        case Widget::TouchEventType::CANCELED:
            unsetBuiltResult(member.slot);
            break;
        case Widget::TouchEventType::ENDED:
            if (!unsetBuiltResult(member.slot))
                levelUp(member);
            break;
        case Widget::TouchEventType::MOVED:
            break;
        }
    });
}

void FormationLayer::setBuiltResult(Layout* slot, int /*userCharaId*/)
{
    stopActionByTag(PREVIEW_TAG);
    auto* preview = engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFunc::create([slot] { LevelUpStep::showGains(slot, true); }), nullptr);
    preview->setTag(PREVIEW_TAG);
    runAction(preview);
}

bool FormationLayer::unsetBuiltResult(Layout* slot)
{
    stopActionByTag(PREVIEW_TAG);
    if (!slot->getChildByName("hpTextNext")->isVisible())
        return false;
    LevelUpStep::showGains(slot, false);
    return true;
}

void FormationLayer::ssCallbackWinEnd(ss::Player* player)
{
    player->play("chara" + std::to_string(player->getTag()) + "/stay", 0, 0);
}

void FormationLayer::levelUp(const Member& member)
{
    const int reached = LevelUpStep::buy(member);
    if (reached == 0)
        return;
    Sound::playSE("se_lvup");
    LevelUpStep::celebrate(member.slot, member.figure, [this](ss::Player* player) { ssCallbackWinEnd(player); });
    // The currency refresh misses a formation nested deeper than the root's children.
    CharaScreen::showCurrencies(this);
    showLevel(member, reached);
    Common::getInstance()->setUserCharaStatuses();
    checkTutorial();
}
