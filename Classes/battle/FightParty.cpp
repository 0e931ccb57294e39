/*
 * Builds the party's part of the battle screen and answers taps on its icons. setUserCharacters
 * creates a figure, an icon frame and two gauges per slot, tagged with a base value plus the slot
 * so that other methods can find them. A tap reaches onMemberTapped, which closes an open skill
 * list and may open one for the tapped member. mSkillWindowOpen and mSkillWindowSlot hold which
 * window is open, and moveFramesBack undoes the lift of the chosen icon.
 */
#include "battle/Fight.h"

#include "battle/FightWidgets.h"
#include "home/TutorialType2Layer.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

// Where a party member stands and how it overlaps the others.
struct FieldPlace {
    float x, y; // of the visible size
    int z;
};
// Indexed by slot. The lower a figure stands, the higher its z, so the one at 0.70 is drawn in
// front of the one at 0.91.
const FieldPlace kPlaces[Fight::PARTY_PLACES] = { { 0.33f, 0.84f, 4 }, { 0.33f, 0.70f, 6 }, { 0.13f, 0.91f, 3 }, { 0.13f, 0.77f, 5 } };

// Slots run from right to left: slot 0 is at x 393 and slot 3 at 57.
Vec2 iconFramePlace(int slot)
{
    return Vec2(393.f - 112.f * static_cast<float>(slot), 675.f);
}

// Follows the same spacing of 112 as the icon frames, 45 below them.
Vec2 hpGaugePlace(int slot)
{
    return Vec2(422.f - 112.f * static_cast<float>(slot), 630.f);
}

} // namespace

// Refreshes the shared party data first, since pictures, HP and attributes are all read from it.
void Fight::setUserCharacters()
{
    auto* common = Common::getInstance();
    common->setUserCharaStatuses();
    const Size visible = Director::getInstance()->getVisibleSize();
    // The maps hold each slot once, whatever the deck rows (two leader rows share slot 0).
    for (auto& [slot, stats] : common->mUserCharaStatuses) {
        // The slot indexes kPlaces, so anything outside the party range must be skipped.
        if (slot < 0 || slot >= PARTY_PLACES)
            continue;
        const int s = slot;
        const FieldPlace& place = kPlaces[s];
        const Vec2 body(visible.width * place.x, visible.height * place.y);

        const std::string id = CharaFigure::resolveId(std::to_string(stats["SSID"]));
        // Writes the fallback into the shared data, because animation names such as "chara0/win"
        // are later built from SSID and must match the figure created here.
        if (id == "0")
            stats["SSID"] = 0;

        auto* lost = Sprite::create("icon_lost.png");
        lost->setPosition(body);
        lost->setFlippedX(true);
        // Created hidden at the figure's own position; ssCallbackKilledEffectEnd shows it once the
        // member has fallen.
        lost->setVisible(false);
        addChild(lost, place.z, TAG_LOST + s);

        auto* player = CharaFigure::createStanding(id);
        player->setScale(0.5f);
        player->setFlippedX(true);
        player->setPosition(body);
        addChild(player, place.z, s);

        auto* buff = Sprite::create("buff/icon_buff_bg.png");
        buff->setVisible(false);
        buff->setPosition(body + Vec2(-70, -34));
        addChild(buff, place.z, TAG_BUFF_FRAME + s);

        auto* ready = Sprite::create("icon_selectchara.png");
        // The figure is scaled by 0.5, so a factor of 2 gives this child its natural size on
        // screen.
        ready->setScale(2.0f);
        ready->setPosition(player->getContentSize().width / 2, -70);
        player->addChild(ready, 0, "selectBG");

        auto* frame = Sprite::create("box/box_rare_" + std::to_string(stats["rarity"]) + ".png");
        frame->setScale(0.8f);
        frame->setPosition(iconFramePlace(s));
        addChild(frame, 103, TAG_ICON_FRAME + s);
        frame->setName("rarityBG");
        const Vec2 centre(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        const std::string iconPicture = "chara/" + std::to_string(stats["charaIconID"]) + ".png";
        auto* icon = ui::Button::create(iconPicture, iconPicture);
        icon->setPosition(centre);
        icon->setScaleX(-1.0f);
        // The handler keeps a plain pointer to the figure, which must therefore live as long as
        // the button. killStep respects this: it hides a fallen member and does not remove it.
        // Auto mode is checked at the time of the tap.
        icon->addTouchEventListener([this, s, player](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED && !mPuzzleAutoMode)
                onMemberTapped(s, player);
        });
        frame->addChild(icon, 0, "charaIcon");
        if (stats["attributeID"] != 0) {
            auto* attribute = Sprite::create("box/box_zokusei_" + std::to_string(stats["attributeID"]) + ".png");
            attribute->setPosition(centre);
            frame->addChild(attribute);
        }

        auto* gauge = Sprite::create("puzzle/bar_frame_back.png");
        gauge->setPosition(hpGaugePlace(s));
        addChild(gauge, 103, TAG_HP_GAUGE + s);
        FightWidgets::bar(gauge, "puzzle/bar_color1.png", "puzzle/bar_frame.png", "timerHP", 100);
        const int hp = static_cast<int>(common->mUserCharaBattleStatuses[s]["currentHP"]);
        auto* hpLabel = FightWidgets::label(std::to_string(hp), 18, 3, Size(106, 30), TextHAlignment::RIGHT);
        hpLabel->setTextColor(Color4B(255, 255, 0, 255));
        // Five digits need more room: 9999 is drawn at full width, while 10000 is squeezed to 0.7
        // and moved 8 to the right.
        const bool wide = hp >= 10000;
        hpLabel->setScaleX(wide ? 0.7f : 1.0f);
        hpLabel->setPosition(wide ? -40.f : -48.f, 11.f);
        gauge->addChild(hpLabel, 0, "hp");
        auto* counter = FightWidgets::label("0", 20, 3, Size(106, 30), TextHAlignment::RIGHT);
        counter->setPosition(0, 102);
        gauge->addChild(counter, 0, "skillCounter");

        // The second gauge sits 25 below the first and starts hidden, with a random fill from 0 to
        // 90 percent.
        auto* second = Sprite::create("puzzle/bar_frame_back.png");
        second->setPosition(hpGaugePlace(s) - Vec2(0, 25));
        second->setVisible(false);
        addChild(second, 103, TAG_MP_GAUGE + s);
        FightWidgets::bar(second, "puzzle/bar_color2.png", "puzzle/bar_frame.png", "timerMP",
                          static_cast<float>(engine::arc4random() % 91));

        mUserCharaBusyFlags[s] = false;
    }
}

// Sends every slot home, not just the lifted one; for those already in place the move changes
// nothing.
void Fight::moveFramesBack()
{
    for (int k = 0; k < PARTY_PLACES; ++k) {
        if (Node* frame = getChildByTag(TAG_ICON_FRAME + k))
            frame->runAction(MoveTo::create(0.05f, iconFramePlace(k)));
        if (Node* gauge = getChildByTag(TAG_HP_GAUGE + k))
            gauge->runAction(MoveTo::create(0.05f, hpGaugePlace(k)));
    }
}

// Tapping another living member while a list is open closes it and opens the new one in the same
// call. Tapping the same member again just closes it and resets the slot to -1.
void Fight::onMemberTapped(int slot, ss::Player* body)
{
    Sound::playSE("se_touch");
    removeChildByTag(TAG_SKILL_FOOTER);
    if (Node* list = getChildByName("skillsList")) {
        removeChild(list);
        mSkillWindowOpen = false;
        getChildByTag(TAG_BOARD_COVER)->setVisible(false);
        moveFramesBack();
        // Closing the list is what completes step 4 of this tutorial.
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 4) {
            Common::getInstance()->updateTutorialIDType4(4);
            showTutorial(4, 4);
        }
    }
    // Between waves a tap can close a list but not open one.
    if (!mWaveActive)
        return;
    if (mSkillWindowSlot != slot && checkAlive(true, slot)) {
        removeChildByTag(TAG_SKILL_FOOTER);
        if (getChildByName("skillsList") || mSkillWindowOpen)
            return;
        mSkillWindowOpen = true;
        mSkillWindowSlot = slot;
        // The chosen member's icon and gauge are raised by 10 until moveFramesBack returns them.
        getChildByTag(TAG_ICON_FRAME + slot)->setPosition(iconFramePlace(slot) + Vec2(0, 10));
        getChildByTag(TAG_HP_GAUGE + slot)->setPosition(hpGaugePlace(slot) + Vec2(0, 10));
        const int ssid = Common::getInstance()->mUserCharaStatuses[slot]["SSID"];
        // Plays once at double speed, and the callback takes over when the animation ends.
        body->play("chara" + std::to_string(ssid) + "/win", 1, 0);
        body->setStep(2.0f);
        body->setPlayEndCallback([this](ss::Player* player) { ssCallbackSetTouchedWinEnd(player); });
        setSkills(slot);
    } else {
        // Also reached by tapping a fallen member, which therefore never gets a skill window.
        mSkillWindowSlot = -1;
        mSkillWindowOpen = false;
        getChildByTag(TAG_BOARD_COVER)->setVisible(false);
    }
}

// The old guide is removed first, so there is one at most, and none if create returns null.
void Fight::showTutorial(int type, int step)
{
    removeChildByTag(TAG_TUTORIAL);
    if (auto* guide = TutorialType2Layer::create(type, step))
        addChild(guide, Z_OVERLAY, TAG_TUTORIAL);
}
