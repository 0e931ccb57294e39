/*
 * Joins the speech of several records into one text, hands it to a TextBox and waits for the tap
 * that follows its end. The touch handler finds the box by its name, so showSerif has to run
 * before taps have an effect. The mission id must be set before that last tap, which passes it on.
 */
#include "Town/MissionSerifLayer.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/TextBox.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"

MissionSerifLayer* MissionSerifLayer::create()
{
    auto* layer = new MissionSerifLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MissionSerifLayer::~MissionSerifLayer() = default;

bool MissionSerifLayer::init()
{
    return TouchLayer::init();
}

void MissionSerifLayer::showSerif(const engine::Vec2& position, const engine::ValueVector& pages)
{
    engine::log("chara pos = (%f, %f)", position.x, position.y);
    auto* box = TextBox::create();
    if (!box)
        return;
    box->setName("TextBox");
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    // Half the picture's width is taken off the centre: 640 visible and 600 wide puts x at 20.
    float width = box->getBg() ? box->getBg()->getContentSize().width : 0;
    float y = origin.y + visible.height / 2;
    if (kesh::GameData::getInstance()->getIsiPhone4S())
        y -= 38;
    box->setPosition(origin.x + visible.width / 2 - width / 2, y);
    addChild(box);
    std::string text;
    // Records "A" and "B" give "A/B/" here and "A/B" after the trim.
    for (const auto& page : pages)
        text += kesh::Row::getString(page.asValueMap(), "serif") + "/";
    // The page break after the last record goes; an empty speech stays empty.
    if (!text.empty())
        text.pop_back();
    box->showText(text);
}

bool MissionSerifLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    auto* box = getChildByName<TextBox*>("TextBox");
    if (!box)
        return false;
    // Until the text has finished, the tap is claimed but does not end the speech.
    if (!box->getFinished())
        return true;
    if (mClosing)
        return true;
    // Set before the callback, so taps during the 0.1 s delay cannot report the mission twice.
    mClosing = true;
    engine::RefPtr<MissionSerifLayer> keep(this);
    if (mCallback) {
        auto callback = mCallback;
        callback(mMissionId);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create(true)));
    return true;
}
