/*
 * Checks on creation whether a home event is due, first the review prompt and then the campaign,
 * and builds the popup for it. Saved flags and a launch counter decide about the prompt, a
 * database row about the campaign. Both popups start from the same cover, frame and labels and
 * then add their own buttons. The weighted draw at the end does not touch the layer and returns
 * its result to the caller.
 */
#include "home/EventLayer.h"

#include "Common.h"
#include "battle/EnemyDraw.h"
#include "NativeBridge.h"
#include "Popup.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// "first_gacha".
namespace FirstGacha {
constexpr int CharaId = 0;
constexpr int CharaLevel = 1;
constexpr int Weight = 2;
} // namespace FirstGacha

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

EventLayer::~EventLayer() = default;

bool EventLayer::init()
{
    if (!Layer::init())
        return false;
    engine::log("EventLayer %i", 1);
    checkReviewEvent();
    engine::log("EventLayer %i", 2);
    checkMemoryEvent();
    engine::log("EventLayer %i", 3);
    return true;
}

// The caller names the frame and adds the buttons. The label names matter, because the campaign
// later finds the labels by them to change their text.
engine::Sprite* EventLayer::addPopup(const std::string& title, const std::string& message)
{
    Popup::addCover(this);
    engine::Sprite* frame = Popup::addFrame(this, "popup.png");
    const engine::Size size = frame->getContentSize();
    engine::Label* heading = Popup::makeLabel(title, 28);
    heading->setTextColor(engine::Color4B(255, 255, 0, 255));
    heading->setAnchorPoint(engine::Vec2(0, 0.5f));
    heading->setPosition(size.width * 0.09f, size.height * 0.82f);
    frame->addChild(heading, 0, "title");
    engine::Label* text = Popup::makeLabel(message, 20);
    // Anchored at its top left corner, so a longer message grows downwards from a fixed first
    // line.
    text->setAnchorPoint(engine::Vec2(0, 1));
    text->setPosition(heading->getPositionX(), size.height * 0.6f);
    frame->addChild(text, 0, "message");
    return frame;
}

void EventLayer::checkReviewEvent()
{
    if (UD::loadBool("StoreReviewFlag"))
        return;
    const int launches = UD::loadInt("AppLaunchCount");
    // Launches 3, 6 and 9 pass. Zero is tested separately because it is divisible by 3 too.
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
    Common* common = Common::getInstance();
    engine::Sprite* frame = addPopup(common->getText(74), common->getText(75));
    frame->setName("review");
    const engine::Size size = frame->getContentSize();

    // Either answer ends the prompt for good and closes the whole layer.
    auto answer = [this](bool toStore) {
        Sound::playSE("se_touch");
        // Saved before the store opens, so the answer is already recorded when the app is left.
        UD::saveBool("StoreReviewFlag", true);
        if (toStore)
            NativeBridge::openStore();
        // Comes last, since removal can destroy this layer and with it the captured pointer.
        removeFromParent();
    };
    auto* yes = engine::ui::Button::create("btn_yes.png", "btn_yes.png");
    yes->setPosition(engine::Vec2(size.width * 0.3f, size.height * 0.2f));
    // Each button keeps its own copy of answer, which is a local of this method.
    yes->addClickEventListener([answer](engine::Ref*) { answer(true); });
    frame->addChild(yes, 1, "yes");
    auto* no = engine::ui::Button::create("btn_no.png", "btn_no.png");
    no->setPosition(engine::Vec2(size.width * 0.7f, yes->getPositionY()));
    no->addClickEventListener([answer](engine::Ref*) { answer(false); });
    frame->addChild(no, 1, "no");
}

// Each row puts one weight into the list, in table order, so the index drawn is also the row to
// read.
std::map<std::string, int> EventLayer::playGacha()
{
    Common* common = Common::getInstance();
    Common::Table rows = common->getCSV("first_gacha");
    std::vector<int> weights;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        weights.push_back(common->cellInt(rows, row, FirstGacha::Weight));
    // Both keys exist from the start, so a caller finds zeros and not missing entries when nothing
    // is drawn.
    std::map<std::string, int> drawn { { "charaID", 0 }, { "charaLevel", 0 } };
    const int row = EnemyDraw::draw(weights);
    if (row < 0) {
        engine::log("first_gacha: %zu rows, no positive weight total; nothing drawn", rows.size());
        return drawn;
    }
    drawn["charaID"] = common->cellInt(rows, row, FirstGacha::CharaId);
    drawn["charaLevel"] = common->cellInt(rows, row, FirstGacha::CharaLevel);
    return drawn;
}
