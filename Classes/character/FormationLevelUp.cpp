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


// Takes member by reference, because the new button is stored in it for createMemberSlot() to use
// afterwards.
void FormationLayer::addLevelUpButton(Member& member)
{
    Layout* slot = member.slot;
    Button* button = LevelUpStep::createButton();
    button->setPosition(Vec2(slot->getContentSize().width * 0.622f, slot->getContentSize().height * 0.455f));
    slot->addChild(button, 0, "levelUpButton");
    member.levelUpButton = button;
    // The handler keeps its own copy of member, since the caller's is a local. The copy is made
    // after levelUpButton is set; made earlier, it would give showLevel() a null button on each
    // purchase.
    button->addTouchEventListener([this, member](engine::Ref*, Widget::TouchEventType type) {
        LevelUpStep::onPress(type, [&] { setBuiltResult(member.slot, member.id); },
                             [&] { return unsetBuiltResult(member.slot); }, [&] { levelUp(member); });
    });
}

void FormationLayer::setBuiltResult(Layout* slot, int /*userCharaId*/)
{
    LevelUpStep::startPreview(this, slot);
}

bool FormationLayer::unsetBuiltResult(Layout* slot)
{
    return LevelUpStep::endPreview(this, slot);
}

void FormationLayer::ssCallbackWinEnd(ss::Player* player)
{
    LevelUpStep::stand(player);
}

// Shows a purchase in the slot without rebuilding it. The level must come from buy(), because
// member was copied when the slot was built and carries no current level.
void FormationLayer::levelUp(const Member& member)
{
    const int reached = LevelUpStep::buy(member);
    // A result of 0 means that no level was gained, so sound, animation and texts are all skipped.
    if (reached == 0)
        return;
    Sound::playSE("se_lvup");
    LevelUpStep::celebrate(member.slot, member.figure, [this](ss::Player* player) { ssCallbackWinEnd(player); });
    // The currency refresh misses a formation nested deeper than the root's children.
    CharaScreen::showCurrencies(this);
    showLevel(member, reached);
    Common::getInstance()->setUserCharaStatuses();
    // Reads the stored step again and puts up the guide that belongs to it, or none.
    checkTutorial();
}
