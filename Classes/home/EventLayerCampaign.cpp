// The one-time campaign of the home events: the claim, the five boxes and the free draw.
#include "home/EventLayer.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "gacha_shop/CharacterStore.h"
#include "gacha_shop/GachaAnimationLayer.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"
#include "sskit/SS5Player.h"

#include <algorithm>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// Centres of the boxes as fractions of the popup's width, 0.18 apart around the middle. Boxes
// count from 1, so box n reads entry n - 1.
constexpr float kBoxX[EventLayer::BOX_COUNT] = { 0.14f, 0.32f, 0.5f, 0.68f, 0.86f };
constexpr float kBoxY = 0.26f;
constexpr float kBoxScale = 0.5f;
// The smallest scale a touch area may have; showBoxes raises it where the box is larger.
constexpr float kHitAreaScale = 0.15f;
constexpr float kResultScale = 0.55f;
constexpr float kDelay = 1.5f;

// Without a user row the amount shown is 0.
int diamonds()
{
    auto rows = WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1");
    return rows.empty() ? 0 : rows[0]["diamond"];
}

} // namespace

// The row with id 1 marks the campaign as claimed; claimCampaign writes it.
void EventLayer::checkMemoryEvent()
{
    // A failed query counts as no row: the campaign is offered.
    if (WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty())
        setMemoryPopup();
}

void EventLayer::setMemoryPopup()
{
    Common* common = Common::getInstance();
    // The counter runs on into showBoxes, numbering the steps in the log across both methods.
    engine::log("setMemoryPopup : %i", ++mTrace);
    engine::Sprite* frame = addPopup(common->getText(76), common->formatText(77, { 10 }));
    // openBox looks the frame up by this name to reach the box that was touched.
    frame->setName("headerBG");
    const Size size = frame->getContentSize();

    engine::log("setMemoryPopup : %i", ++mTrace);
    engine::Sprite* jewel = ArenaWidgets::sprite("header_frame_jewel.png");
    jewel->setPosition(size.width * 0.79f, frame->getChildByName("title")->getPositionY());
    // This name and the label's "diamond" are the ones CurrencyHeader uses, so that the refresh of
    // Common::changeDiamond finds the amount shown here.
    frame->addChild(jewel, 0, "diamondBG");
    engine::Label* count = Popup::makeLabel(std::to_string(diamonds()), 24);
    count->setAnchorPoint(Vec2(1, 0.5f));
    const Size js = jewel->getContentSize();
    count->setPosition(js.width * 0.9f, js.height * 0.5f);
    jewel->addChild(count, 0, "diamond");

    // The only button: the popup cannot be closed without claiming.
    engine::log("setMemoryPopup : %i", ++mTrace);
    auto* claim = engine::ui::Button::create("btn_yes.png", "btn_yes.png");
    claim->setPosition(Vec2(size.width * 0.5f, size.height * 0.2f));
    // A button reports several stages of a touch; reacting to the end alone makes one press one
    // claim.
    claim->addTouchEventListener([this, frame](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED)
            claimCampaign(frame);
    });
    frame->addChild(claim, 1, "claim");
}

// The order matters: the row is written first, then the 10 diamonds are granted, then the popup is
// turned into the box game. A failed insert leaves the claim button in place, so the player can
// press again.
void EventLayer::claimCampaign(engine::Sprite* frame)
{
    Sound::playSE("se_coingetfin");
    // The row marks the campaign done for good: without it nothing is granted and the popup stays.
    if (!WXSqlite::getInstance()->insertData("campaign", "id", "1"))
        return;
    Common* common = Common::getInstance();
    common->changeDiamond(true, 10);
    // The casts rely on addPopup having made labels under these two names.
    static_cast<engine::Label*>(frame->getChildByName("title"))->setString(common->getText(78));
    static_cast<engine::Label*>(frame->getChildByName("message"))->setString(common->formatText(79, { 20 }));
    // Takes away the way to claim a second time before the boxes appear.
    frame->removeChildByName("claim");
    Sound::playSE("se_box1");
    showBoxes(frame);
}

void EventLayer::showBoxes(engine::Sprite* frame)
{
    engine::log("setMemoryPopup : %i", ++mTrace);
    // The animation data has to be registered before the players below select it by name.
    ss::ResourceManager::getInstance()->addData("ss/drop/ss_drop_box/ss_drop_box.ssbp");
    const Size size = frame->getContentSize();
    for (int box = 1; box <= BOX_COUNT; ++box) {
        ss::Player* player = ss::Player::create();
        player->setData("ss_drop_box");
        player->play("ss_drop/box1", 1);
        player->setScale(kBoxScale);
        player->setPosition(size.width * kBoxX[box - 1], size.height * kBoxY);
        // The box number is the player's tag within the frame, which openBox uses to find it.
        frame->addChild(player, 1, box);

        // Centred on its box and at least its size, wherever the frame stands.
        engine::Sprite* hitArea = ArenaWidgets::sprite("target.png");
        hitArea->setVisible(false);
        const Size target = hitArea->getContentSize();
        const Size shown = player->getContentSize() * kBoxScale;
        float scale = kHitAreaScale;
        // Takes the largest of three scales so that the area covers the box in both directions. A
        // 400 x 400 target over a box shown at 100 x 80 gives 0.15, 0.25 and 0.2, so 0.25 is used.
        // A target without size keeps the minimum and avoids dividing by zero.
        if (target.width > 0 && target.height > 0)
            scale = std::max({ scale, shown.width / target.width, shown.height / target.height });
        hitArea->setScale(scale);
        // The player's position is in the frame's coordinates while the area is a child of this
        // layer, so it goes through world space to get there.
        hitArea->setPosition(convertToNodeSpace(frame->convertToWorldSpace(player->getPosition())));
        // The areas get tags 11 to 15, from which openBox works out the box.
        addChild(hitArea, 2, box + HIT_AREA_TAG_OFFSET);

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, hitArea](engine::Touch* touch, engine::Event*) {
            // The bounding box is given in the parent's coordinates, hence the touch is converted
            // to this layer's space. The area is invisible, which does not matter to this test.
            if (!hitArea->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch)))
                return false;
            // A box opens as soon as it is touched, not on release. openBox removes the hit area,
            // so nothing may use it afterwards.
            return openBox(hitArea);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, hitArea);
    }
}

// The outcome is fixed by the box number: tag 13 gives box 3 and wins, the other four lose.
bool EventLayer::openBox(engine::Node* hitArea)
{
    const int box = hitArea->getTag() - HIT_AREA_TAG_OFFSET;
    engine::Node* frame = getChildByName("headerBG");
    if (auto* player = frame ? dynamic_cast<ss::Player*>(frame->getChildByTag(box)) : nullptr) {
        player->play("ss_drop/box1_open", 1);
        // The end of the opening animation leads on to the free draw, so the campaign continues
        // from this callback.
        player->setPlayEndCallback([this](ss::Player* ended) { ssCallbackDropBoxOpenEnd(ended); });
    }
    Sound::playSE("se_box1_open");
    const bool won = box == WINNING_BOX;
    Sound::playSE(won ? "se_coingetfin" : "se_lost");
    engine::Sprite* result = ArenaWidgets::sprite(won ? "icon_chance_atari.png" : "icon_chance_hazure.png");
    result->setVisible(false);
    result->setScale(kResultScale);
    result->setPosition(hitArea->getPosition());
    addChild(result, 3, "result");
    // The result icon stays hidden for 1.5 s while the box opens.
    result->runAction(engine::Sequence::create(engine::DelayTime::create(kDelay), engine::Show::create()));
    // The prize is granted at once, ahead of the icon that announces it.
    if (won)
        Common::getInstance()->changeDiamond(true, 20);
    // One box only: every hit area goes.
    for (int tag = 1 + HIT_AREA_TAG_OFFSET; tag <= BOX_COUNT + HIT_AREA_TAG_OFFSET; ++tag)
        removeChildByTag(tag);
    return true;
}

// The wait runs as an action of this layer, so it ends with the layer if that is removed first.
void EventLayer::ssCallbackDropBoxOpenEnd(ss::Player*)
{
    runAction(engine::Sequence::create(engine::DelayTime::create(kDelay),
                                       engine::CallFunc::create([this] { startFreeDraw(); })));
}

// Passes control from this layer to the draw presentation. The parent is fetched first because the
// presentation is attached there and has to outlast this layer, which removes itself on each path.
void EventLayer::startFreeDraw()
{
    engine::Node* parent = getParent();
    auto drawn = playGacha();
    const int charaId = drawn["charaID"];
    const int level = drawn["charaLevel"];
    // Id 0 is what playGacha returns when nothing could be drawn.
    if (charaId == 0 || !parent) {
        engine::log("EventLayer: no free draw");
        removeFromParent();
        return;
    }
    // Past the first run the presentation keeps nothing: the drawn character is stored first.
    if (UD::loadInt("TutorialID") >= 1 && !storeFreeCharacter(charaId, level)) {
        engine::log("EventLayer: the free character %d could not be stored", charaId);
        removeFromParent();
        return;
    }
    if (auto* draw = GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, charaId, level))
        parent->addChild(draw);
    Sound::playBGM("bgm_gacha");
    // After this the layer may be gone, so no member is used below.
    removeFromParent();
}

// Hands over a list of one character together with a default Price, and passes the store's success
// or failure back to startFreeDraw.
bool EventLayer::storeFreeCharacter(int charaId, int level)
{
    return CharacterStore::store({ CharacterStore::NewCharacter { charaId, level } }, CharacterStore::Price {});
}
