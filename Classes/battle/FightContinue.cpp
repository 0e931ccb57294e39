/*
 * Puts up the paid offer to go on after the party has fallen, revives the party when it is
 * accepted, and ends an auto battle whose time has run out. The offer is a layer under
 * TAG_CONTINUE that covers the battle; accepting pays, clears the offer and the lose banner and
 * calls revive(), while refusing leaves for the home scene. Party nodes are found by tag plus slot
 * number, and their values live in Common, so node and status must be restored together.
 */
#include "battle/Fight.h"

#include "battle/AutoBattleBudget.h"
#include "battle/ContinueOffer.h"
#include "battle/FightWidgets.h"
#include "battle/rules/HitPoints.h"
#include "gacha_shop/ShopLayer.h"
#include "home/Main.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"

using namespace engine;

void Fight::setContinueConfirmationPopup()
{
    auto* common = Common::getInstance();
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* root = Layer::create();
    root->setContentSize(visible);
    addChild(root, Z_OVERLAY, TAG_CONTINUE);
    // No shade, but nothing below takes a touch while the offer stands.
    Popup::addCover(root, 0);
    Sprite* frame = Popup::addFrame(root, "popup.png");
    frame->setName("frame");
    const Size size = frame->getContentSize();
    // This count is read once, for the heading and the tint of the yes button; the button's own
    // handler reads the stored count again.
    const int diamonds = ContinueOffer::storedDiamonds();
    Sprite* jewel = ContinueOffer::addHeading(frame, common->getText(103), diamonds, 0.692f);
    const Size jewelSize = jewel->getContentSize();
    auto* plus = ContinueOffer::addButton(jewel, "plus", "btn_plus.png", Vec2(jewelSize.width, jewelSize.height * 0.5f), [this] {
        Sound::playSE("se_touch");
        if (auto* shop = ShopLayer::create(1))
            addChild(shop, Z_OVERLAY);
    });
    plus->setAnchorPoint(Vec2(1, 0.5f));
    ContinueOffer::addLabel(frame, common->formatText(104, { CONTINUE_PRICE }), 20, Vec2(0, 1), Vec2(size.width * 0.09f, size.height * 0.6f));

    auto* yes = ContinueOffer::addButton(frame, "yes", "btn_yes.png", Vec2(size.width * 0.3f, size.height * 0.2f), [this] {
        // The stored count decides, so diamonds bought through "+" meanwhile count.
        if (ContinueOffer::storedDiamonds() < CONTINUE_PRICE)
            return;
        Sound::playSE("se_touch");
        removeChildByTag(TAG_CONTINUE);
        // With false the amount is taken away. This runs only after the check above, so the count
        // cannot drop below zero here.
        Common::getInstance()->changeDiamond(false, CONTINUE_PRICE);
        removeChildByTag(TAG_LOSE_BANNER);
        revive();
    });
    // The grey is only a look: the button keeps its handler, which decides for itself.
    if (diamonds < CONTINUE_PRICE)
        yes->setColor(Color3B(166, 166, 166));
    ContinueOffer::addButton(frame, "no", "btn_no.png", Vec2(size.width * 0.7f, size.height * 0.2f), [this] {
        Sound::playSE("se_touch");
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
            Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Main::createScene()));
        })));
    });
}

// Brings each party member with an HP gauge back to full HP, then restarts the turn and clears the
// ending. A slot without a gauge is skipped whole, so its status and busy flag stay as they were.
void Fight::revive()
{
    auto* common = Common::getInstance();
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        Node* bar = getChildByTag(TAG_HP_GAUGE + slot);
        auto* timer = bar ? bar->getChildByName<ProgressTimer*>("timerHP") : nullptr;
        if (!timer)
            continue;
        if (Node* card = getChildByTag(TAG_ICON_FRAME + slot))
            if (Node* icon = card->getChildByName("charaIcon"))
                icon->setColor(Color3B(255, 255, 255));
        if (Node* lost = getChildByTag(TAG_LOST + slot))
            lost->setVisible(false);
        // A member's figure carries the bare slot number as its tag, without a TAG_ base.
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot))) {
            body->play(FightWidgets::memberAnimation(slot, "stay"), 0, 0);
            body->setStep(1.0f);
            body->setVisible(true);
        }
        auto& stats = common->mUserCharaBattleStatuses[slot];
        stats["currentHP"] = stats["maxHP"];
        // The stored HP is full at once; only the gauge takes a second to fill.
        timer->runAction(ProgressFromTo::create(1.0f, 0, 100));
        if (auto* hp = bar->getChildByName<Label*>("hp")) {
            const int max = static_cast<int>(stats["maxHP"]);
            // Five digits need a narrower label: 12000 is drawn at 0.7 width and x -40, while 9999
            // keeps full width at -48.
            hp->setScaleX(max > 9999 ? 0.7f : 1.0f);
            hp->setPosition(max > 9999 ? Vec2(-40, 11) : Vec2(-48, 11));
            hp->setString(std::to_string(max));
        }
        // Whoever was acting when the party fell acts no more.
        mUserCharaBusyFlags[slot] = false;
    }
    // Turn steps still pending from before the defeat come to nothing.
    ++mTurnNumber;
    resumeTurn();
    mPuzzleRunning = true;
    mPuzzleStopped = false;
    mEnding = Ending::None;
    Sound::resumeBGM();
}

// Scheduled tick that does nothing until the budget is spent. After that it stays scheduled until
// either no enemy stands or the wave is live.
void Fight::updateArenaAutoBattle(float dt)
{
    if (!AutoBattleBudget::spend(dt, getChildByName<Label*>("autoBattleSecondsText")))
        return;
    // With no enemy standing there is no ending left to force, so the timer just stops.
    if (!HitPoints::anyStanding(mEnemyCharaBattleStatuses)) {
        unschedule(schedule_selector(Fight::updateArenaAutoBattle));
        return;
    }
    // The countdown starts as the round card closes, a moment before the line-up is live; an
    // ending asked for then would come to nothing and the battle would run without a limit.
    // A spent budget waits for the live wave.
    if (!mWaveActive || !mPuzzleRunning)
        return;
    // Unscheduling first means the ending is asked for only once.
    unschedule(schedule_selector(Fight::updateArenaAutoBattle));
    setVictoryOrDefeat(false, false);
}
