#include "battle/Battle.h"

#include "battle/AutoBattleBudget.h"
#include "battle/ContinueOffer.h"
#include "battle/rules/HitPoints.h"
#include "gacha_shop/Gacha.h"
#include "home/Stage.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/Actions.h"

#include <string>

using namespace engine;

void Battle::setContinuePopup()
{
    auto* common = Common::getInstance();
    LayerColor* shade = Popup::addCover(this, 128);
    shade->setLocalZOrder(Z_OVERLAY);
    shade->setName("continuePopup");
    Sprite* frame = Popup::addFrame(shade, "popup.png");
    frame->setName("frame");
    const Size size = frame->getContentSize();
    ContinueOffer::addHeading(frame, common->getText(106), ContinueOffer::storedDiamonds(), 0.9f);
    std::string message;
    for (int id = 107; id <= 110; ++id)
        message += (id == 107 ? "" : "\n") + common->getText(id);
    ContinueOffer::addLabel(frame, message, 20, Vec2(0, 1), Vec2(size.width * 0.09f, size.height * 0.6f));

    // The buttons stand below the frame's lower edge.
    const float y = -0.15f * size.height;
    ContinueOffer::addButton(frame, "yes", "btn_yes.png", Vec2(size.width * 0.2f, y), [this] {
        Sound::playSE("se_touch");
        // The stored count decides when pressed: diamonds spent or bought since the offer opened count.
        if (ContinueOffer::storedDiamonds() < CONTINUE_PRICE)
            return;
        Common::getInstance()->changeDiamond(false, CONTINUE_PRICE);
        revive();
    });
    ContinueOffer::addButton(frame, "gacha", "btn_gachanomal.png", Vec2(size.width * 0.5f, y), [] {
        Sound::playSE("se_touch");
        if (Scene* gacha = Gacha::createScene(1))
            Director::getInstance()->replaceScene(gacha);
    });
    ContinueOffer::addButton(frame, "no", "btn_no.png", Vec2(size.width * 0.8f, y), [this] {
        Sound::playSE("se_touch");
        runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([] {
            Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Stage::createScene()));
        }),
            nullptr));
    });
}

void Battle::revive()
{
    auto* common = Common::getInstance();
    for (int slot = 0; slot < PLACES; ++slot) {
        Node* bar = getChildByTag(TAG_HP_BAR + slot);
        if (!bar)
            continue;
        for (int tag : { slot, TAG_HP_BAR + slot, TAG_GAUGE + slot })
            if (Node* node = getChildByTag(tag))
                node->setVisible(true);
        // The member stands again where it fell: its lost icon goes.
        removeChildByTag(TAG_LOST + slot);
        if (auto* timer = bar->getChildByName<ProgressTimer*>("timerHP")) {
            auto& stats = common->mUserCharaBattleStatuses[slot];
            stats["currentHP"] = stats["maxHP"];
            timer->runAction(ProgressFromTo::create(1.0f, 0, 100));
        }
    }
    mIconShowFlag = true;
    startClock();
    removeChildByTag(TAG_DEFEAT_BOX);
    removeChildByName("continuePopup");
}

void Battle::updateArenaAutoBattle(float dt)
{
    Node* header = getChildByName("headerBG");
    if (!AutoBattleBudget::spend(dt, header ? header->getChildByName<Label*>("autoBattleSecondsText") : nullptr))
        return;
    unschedule(schedule_selector(Battle::updateArenaAutoBattle));
    if (HitPoints::anyStanding(mEnemyCharaBattleStatuses))
        setVictoryOrDefeat(false, false);
}
