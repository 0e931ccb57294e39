/*
 * Keeps the close button hidden from init until the animation started in onEnter reaches its last
 * frame; from then on closeAction can end the layer. When the sprite or the timeline is missing,
 * the button is shown at once, since no last frame would come to reveal it and the banner could
 * not be closed.
 */
#include "Town/RankUpLayer.h"

#include "Town/Common/Audio.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"

RankUpLayer* RankUpLayer::create()
{
    auto* layer = new RankUpLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RankUpLayer::~RankUpLayer() = default;

bool RankUpLayer::init()
{
    if (!TouchLayer::init())
        return false;
    mLayout = engine::ui::LayoutReader::createNode("csb/RankUpLayer.csb");
    if (!mLayout)
        return false;
    addChild(mLayout);
    if (auto* close = TownButtons::bind(mLayout, "CloseButton", this, &RankUpLayer::closeAction))
        close->setVisible(false);
    return true;
}

void RankUpLayer::onEnter()
{
    TouchLayer::onEnter();
    auto* sprite = CSUtils::getSprite(mLayout, "RankUpSprite");
    auto* timeline = engine::ui::LayoutReader::createTimeline("csb/RankUpLayer.csb");
    if (!sprite || !timeline) {
        if (auto* close = CSUtils::getButton(mLayout, "CloseButton"))
            close->setVisible(true);
        return;
    }
    // The callback holds the layout: the banner may be gone when the last frame comes.
    engine::RefPtr<engine::Node> layout(mLayout);
    // Registered before playback begins, so the callback is in place whenever the last frame
    // arrives.
    timeline->setLastFrameCallFunc([layout] {
        if (auto* close = CSUtils::getButton(layout.get(), "CloseButton"))
            close->setVisible(true);
    });
    sprite->runAction(timeline);
    // Plays from frame 0 without looping, so the button appears after a single pass.
    timeline->gotoFrameAndPlay(0, false);
}

void RankUpLayer::closeAction(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    closeSelf();
}
