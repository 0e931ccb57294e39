#include "home/EventLayer.h"

#include "Common.h"
#include "NativeBridge.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"
#include "gacha_shop/GachaAnimationLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

namespace FirstGacha {
constexpr int CharaId = 0;
constexpr int CharaLevel = 1;
constexpr int Weight = 2;
} // namespace FirstGacha

constexpr int kCampaignZ = 10;
constexpr int kReviewZ = 5; // below the campaign popup
const engine::Color4B kOutline(60, 27, 2, 255);

} // namespace

EventLayer* EventLayer::create()
{
    auto* layer = new EventLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EventLayer::init()
{
    if (!Layer::init())
        return false;
    checkReviewEvent();
    if (WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty())
        showCampaign();
    return true;
}

void EventLayer::checkReviewEvent()
{
    if (UD::loadBool("StoreReviewFlag"))
        return;
    const int launches = UD::loadInt("AppLaunchCount");
    if (launches == 0 || launches % 3 != 0)
        return;
    if (!UD::loadBool("AppLauncFlag"))
        return;
    // Once per launch at most.
    UD::saveBool("AppLauncFlag", false);
    setReviewPopup();
}

void EventLayer::setReviewPopup()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), visible.width, visible.height);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dim->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
    addChild(dim, kReviewZ);

    auto* popup = engine::Sprite::create("popup.png");
    if (!popup)
        popup = engine::Sprite::create();
    popup->setPosition(visible.width / 2, visible.height / 2);
    addChild(popup, kReviewZ, "review");
    engine::Size size = popup->getContentSize();

    auto* common = Common::getInstance();
    auto* title = engine::Label::createWithTTF(common->getText(74), "font/LOGOG_UG.TTF", 28);
    title->enableOutline(kOutline, 3);
    title->setTextColor(engine::Color4B(255, 255, 0, 255));
    title->setAnchorPoint(engine::Vec2(0, 0.5f));
    title->setPosition(size.width * 0.09f, size.height * 0.82f);
    popup->addChild(title, 0, "title");
    auto* message = engine::Label::createWithTTF(common->getText(75), "font/LOGOG_UG.TTF", 20);
    message->enableOutline(kOutline, 3);
    message->setAnchorPoint(engine::Vec2(0, 1));
    message->setPosition(title->getPositionX(), size.height * 0.6f);
    popup->addChild(message, 0, "message");

    // Either answer ends the prompt for good and closes the whole layer.
    auto answer = [this](bool toStore) {
        Sound::playSE("se_touch");
        UD::saveBool("StoreReviewFlag", true);
        if (toStore)
            NativeBridge::openStore();
        removeFromParent();
    };
    auto* yes = engine::ui::Button::create("btn_yes.png", "btn_yes.png");
    yes->setPosition(engine::Vec2(size.width * 0.3f, size.height * 0.2f));
    yes->addClickEventListener([answer](engine::Ref*) { answer(true); });
    popup->addChild(yes, 1, "yes");
    auto* no = engine::ui::Button::create("btn_no.png", "btn_no.png");
    no->setPosition(engine::Vec2(size.width * 0.7f, yes->getPositionY()));
    no->addClickEventListener([answer](engine::Ref*) { answer(false); });
    popup->addChild(no, 1, "no");
}

void EventLayer::showCampaign()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* popup = engine::Sprite::create("popup.png");
    if (!popup)
        popup = engine::Sprite::create();
    popup->setPosition(visible.width / 2, visible.height / 2);
    addChild(popup, kCampaignZ, "campaign");

    engine::Size size = popup->getContentSize();
    if (auto* text = engine::Label::createWithTTF("はじめてのガチャを引こう！", "font/LOGOG_UG.TTF", 26)) {
        text->setPosition(size.width / 2, size.height * 0.65f);
        popup->addChild(text, 0, "text");
    }
    auto* ok = engine::ui::Button::create("btn_yes.png");
    ok->setPosition(engine::Vec2(size.width / 2, size.height * 0.25f));
    ok->addClickEventListener([this](engine::Ref*) { claimCampaign(); });
    popup->addChild(ok, 1, "ok");
}

void EventLayer::claimCampaign()
{
    Sound::playSE("se_touch");
    // The row marks the campaign done for good: without it nothing is granted and the popup stays.
    if (!WXSqlite::getInstance()->insertData("campaign", "id", "1"))
        return;
    Common::getInstance()->changeDiamond(true, 10);
    auto drawn = playGacha();
    auto* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* draw = GachaAnimationLayer::create(1, drawn["charaID"], drawn["charaLevel"]); draw && scene)
        scene->addChild(draw);
    Sound::playBGM("bgm_gacha");
    removeFromParent();
}

std::map<std::string, int> EventLayer::playGacha()
{
    auto* common = Common::getInstance();
    Common::Table rows = common->getCSV("first_gacha");
    int total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        total += common->cellInt(rows, static_cast<int>(i), FirstGacha::Weight);
    std::map<std::string, int> drawn { { "charaID", 0 }, { "charaLevel", 0 } };
    // A table without weight would divide by zero; nothing is drawn then.
    if (total <= 0) {
        engine::log("first_gacha has no weight; no tutorial draw");
        return drawn;
    }
    int r = static_cast<int>(engine::arc4random() % static_cast<uint32_t>(total)) + 1;
    int remaining = total;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int row = static_cast<int>(i);
        remaining -= common->cellInt(rows, row, FirstGacha::Weight);
        if (remaining < r) {
            drawn["charaID"] = common->cellInt(rows, row, FirstGacha::CharaId);
            drawn["charaLevel"] = common->cellInt(rows, row, FirstGacha::CharaLevel);
            break;
        }
    }
    return drawn;
}
