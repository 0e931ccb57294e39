/*
 * Builds a layer that logs touches and counts frames. `create` runs `init`, which adds the target,
 * hooks up the listener and schedules updates; from then on each touch event goes through `record`
 * and each frame through `update`.
 */
#include "ProbeLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

ProbeLayer* ProbeLayer::create()
{
    auto* layer = new ProbeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller must add the layer to a parent or retain it before the pool is drained.
    layer->autorelease();
    return layer;
}

bool ProbeLayer::init()
{
    if (!Layer::init())
        return false;
    auto* target = engine::Node::create();
    target->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    target->setContentSize(engine::Size(50, 40));
    target->setPosition(100, 200);
    addChild(target, 0, "target");

    // Claims every touch, wherever it lands, so drags off the target are heard too.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        record(engine::Touch::Phase::BEGAN, touch);
        // Without this claim the moved, ended and cancelled callbacks would not be called for the
        // touch.
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        record(engine::Touch::Phase::MOVED, touch);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        record(engine::Touch::Phase::ENDED, touch);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        record(engine::Touch::Phase::CANCELLED, touch);
    };
    // Bound to the target rather than the layer, so a swallowing node drawn over the target takes
    // the touch first.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    scheduleUpdate();
    return true;
}

void ProbeLayer::update(float)
{
    ++mUpdates;
}

void ProbeLayer::record(engine::Touch::Phase phase, const engine::Touch* touch)
{
    // The frame number lets tests check how touches are spread over frames.
    mHeard.push_back({phase, touch->getLocation(), engine::Director::getInstance()->getTotalFrames()});
}
