/*
 * Gives a popup a touch listener that claims and swallows touches for as long as the layer is
 * entered. init creates the listener once, while onEnter and onExit register and remove it;
 * subclasses change the reaction by overriding onTouchBegan, which the listener calls virtually.
 */
#include "Town/TouchLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

TouchLayer::~TouchLayer()
{
    if (mTouchListener)
        mTouchListener->release();
}

bool TouchLayer::init()
{
    if (!Layer::init())
        return false;
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // Holds the listener between onExit and the next onEnter, when the dispatcher has let go of
    // it; the destructor gives this reference back.
    mTouchListener->retain();
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan
        = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    return true;
}

// Registered on every entry, so a popup taken out and put back still blocks touches.
void TouchLayer::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, this);
}

void TouchLayer::onExit()
{
    getEventDispatcher()->removeEventListener(mTouchListener);
    Layer::onExit();
}

bool TouchLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    return true;
}

void TouchLayer::closeSelf()
{
    removeFromParentAndCleanup(true);
}

void TouchLayer::addTopShade()
{
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    auto* black = engine::Sprite::create("black.png");
    if (!black)
        return;
    // Anchored at its top middle, so the picture hangs from the upper edge and is centred at any
    // screen width.
    black->setAnchorPoint(engine::Vec2(0.5f, 1));
    black->setPosition(origin.x + visible.width / 2, origin.y + visible.height);
    addChild(black);
}
