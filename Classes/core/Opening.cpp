/*
 * Builds the first-run screen and decides where it leads. init() starts the music, places the
 * pictures and registers the touch listener at once, but the listener claims nothing until the
 * text scroll has ended and set mCanTouch. An accepted touch then runs leadOn(), which looks for
 * the campaign row in the database: without one the event layer opens, with one the tutorial draw
 * is played. mLedOn is set when the opened layer was really added, and from then on new touches
 * are refused.
 */
#include "Opening.h"

#include "Animations.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "gacha_shop/GachaAnimationLayer.h"
#include "home/EventLayer.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"

engine::Scene* Opening::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Opening* Opening::create()
{
    auto* layer = new Opening();
    if (!layer->init()) {
        // Not yet autoreleased at this point, so the failed layer has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Opening::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    setBG();
    setTouchListener();
    return true;
}

void Opening::setBG()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* bg = engine::Sprite::create("bg_opening.png");
    if (!bg)
        bg = engine::Sprite::create();
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(bg, 0, "bg");

    // The text starts a tenth of the height below the bottom edge, for example at y = -100 on a
    // height of 1000. When the picture cannot be loaded an empty sprite takes its place, because
    // the scroll must still run: its end is what unlocks the touches.
    auto* text = engine::Sprite::create("txt_opening.png");
    if (!text)
        text = engine::Sprite::create();
    text->setPosition(visible.width * 0.5f, -(visible.height * 0.1f));
    addChild(text, 0, "text");
    text->runAction(engine::Sequence::create(Animations::openingTextAction(),
                                             engine::CallFunc::create([this] { mCanTouch = true; })));
}

void Opening::setTouchListener()
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // A second lead-on would stack a second campaign or tutorial draw.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return mCanTouch && !mLedOn; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { leadOn(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Opening::leadOn()
{
    Sound::playSE("se_touch");
    engine::log("campaignRecords start");
    // Whether the row exists is all that counts here; its content is not read.
    auto records = WXSqlite::getInstance()->selectData("id", "campaign", "id = 1");
    engine::log("campaignRecords end");
    if (records.empty()) {
        engine::log("campaignRecords empty");
        if (auto* events = EventLayer::create()) {
            addChild(events);
            mLedOn = true;
        }
        return;
    }
    engine::log("campaignRecords not empty");
    auto drawn = EventLayer::playGacha();
    auto* draw = GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, drawn["charaID"], drawn["charaLevel"]);
    // Added to the parent, beside this layer and not inside it, unlike the event layer above.
    if (draw && getParent()) {
        getParent()->addChild(draw);
        mLedOn = true;
    }
    Sound::playBGM("bgm_gacha");
}
