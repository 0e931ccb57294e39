#include "battle/Fight.h"

#include "battle/FightWidgets.h"
#include "gacha_shop/ShopLayer.h"
#include "home/Main.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"
#include "WXSqlite.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"

#include <algorithm>

using namespace engine;

namespace {

int storedDiamonds()
{
    auto rows = WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1");
    return rows.empty() || !rows[0].count("diamond") ? 0 : rows[0]["diamond"];
}

// A popup label: left- and top-aligned, anchored by `anchor`.
Label* popupLabel(Node* parent, const std::string& text, float size, const Vec2& anchor, const Vec2& at)
{
    auto* label = FightWidgets::label(text, size, 3);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

ui::Button* popupButton(Node* parent, const std::string& name, const std::string& picture, const Vec2& at,
                        const std::function<void()>& onEnded)
{
    auto* button = FightWidgets::button(picture, "", onEnded);
    button->setPosition(at);
    parent->addChild(button, 0, name);
    return button;
}

} // namespace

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

    auto* title = popupLabel(frame, common->getText(103), 28, Vec2(0, 0.5f), Vec2(size.width * 0.09f, size.height * 0.82f));
    title->setTextColor(Color4B(255, 255, 0, 255));
    const int diamonds = storedDiamonds();
    auto* jewel = Sprite::create("header_frame_jewel.png");
    jewel->setPosition(size.width * 0.79f, size.height * 0.82f);
    frame->addChild(jewel, 0, "diamondBG");
    const Size jewelSize = jewel->getContentSize();
    auto* count = popupLabel(jewel, std::to_string(diamonds), 24, Vec2(1, 0.5f), Vec2(jewelSize.width * 0.692f, jewelSize.height * 0.5f));
    count->setName("diamond");
    auto* plus = popupButton(jewel, "plus", "btn_plus.png", Vec2(jewelSize.width, jewelSize.height * 0.5f), [this] {
        Sound::playSE("se_touch");
        if (auto* shop = ShopLayer::create(1))
            addChild(shop, Z_OVERLAY);
    });
    plus->setAnchorPoint(Vec2(1, 0.5f));
    popupLabel(frame, common->formatText(104, { CONTINUE_PRICE }), 20, Vec2(0, 1), Vec2(size.width * 0.09f, size.height * 0.6f));

    auto* yes = popupButton(frame, "yes", "btn_yes.png", Vec2(size.width * 0.3f, size.height * 0.2f), [this] {
        // The stored count decides, so diamonds bought through "+" meanwhile count.
        if (storedDiamonds() < CONTINUE_PRICE)
            return;
        Sound::playSE("se_touch");
        removeChildByTag(TAG_CONTINUE);
        Common::getInstance()->changeDiamond(false, CONTINUE_PRICE);
        removeChildByTag(TAG_LOSE_BANNER);
        revive();
    });
    if (diamonds < CONTINUE_PRICE)
        yes->setColor(Color3B(166, 166, 166));
    popupButton(frame, "no", "btn_no.png", Vec2(size.width * 0.7f, size.height * 0.2f), [this] {
        Sound::playSE("se_touch");
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
            Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Main::createScene()));
        })));
    });
}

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
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot))) {
            body->play(FightWidgets::memberAnimation(slot, "stay"), 0, 0);
            body->setStep(1.0f);
            body->setVisible(true);
        }
        auto& stats = common->mUserCharaBattleStatuses[slot];
        stats["currentHP"] = stats["maxHP"];
        timer->runAction(ProgressFromTo::create(1.0f, 0, 100));
        if (auto* hp = bar->getChildByName<Label*>("hp")) {
            const int max = static_cast<int>(stats["maxHP"]);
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

void Fight::updateArenaAutoBattle(float dt)
{
    auto* common = Common::getInstance();
    const double left = static_cast<double>(common->mAutoBattleSeconds) - static_cast<double>(dt) / 5.0;
    common->mAutoBattleSeconds = std::max(0.f, static_cast<float>(left));
    if (auto* label = getChildByName<Label*>("autoBattleSecondsText"))
        label->setString(common->formatText(60, { static_cast<double>(common->mAutoBattleSeconds) }));
    if (common->mAutoBattleSeconds > 0)
        return;
    unschedule(schedule_selector(Fight::updateArenaAutoBattle));
    if (anyEnemyStanding())
        setVictoryOrDefeat(false, false);
}
