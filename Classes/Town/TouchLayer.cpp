#include "Town/TouchLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"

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
