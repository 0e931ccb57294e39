/*
 * Shows the result of a failed mix on top of the shared result popup, dropping the failure words
 * in while a sound plays. The animation starts on entering, the sound only after the transition
 * has finished.
 */
#include "Town/MixFailureLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/VisibleUtils.h"

#include "engine/scene/Sprite.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"

MixFailureLayer* MixFailureLayer::create()
{
    auto* layer = new MixFailureLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixFailureLayer::~MixFailureLayer() = default;

bool MixFailureLayer::init()
{
    return initWithBackground("bg_miss.png");
}

void MixFailureLayer::onEnter()
{
    MixResultLayer::onEnter();
    auto centre = kesh::VisibleUtils::getPositionCenter();
    auto* words = engine::Sprite::create("txt_mixmiss.png");
    words->setName("FailureSprite");
    // The words start 350 above the centre and take 2 s to bounce down to it.
    words->setPosition(centre.x, centre.y + 350);
    addChild(words);
    words->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(2.0f, centre)));
}

void MixFailureLayer::onEnterTransitionDidFinish()
{
    MixResultLayer::onEnterTransitionDidFinish();
    // The half second of delay is counted from the end of the transition, not from onEnter.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
        engine::CallFunc::create([] { kesh::Audio::getInstance()->playEffect("sound/se_mix_failure.mp3"); })));
}
