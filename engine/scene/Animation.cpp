/*
 * Builds frame lists for animations and keeps the frames alive by reference count: each stored
 * entry holds one retain, which the destructor gives back.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->mDelayPerUnit = delayPerUnit;
    animation->mLoops = loops;
    return animation;
}

Animation::~Animation()
{
    for (SpriteFrame* frame : mFrames)
        frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // Null frames are dropped, so the list never holds one. The same frame may be added
    // repeatedly; every entry retains it again, matching the release per entry in the destructor.
    if (!frame)
        return;
    frame->retain();
    mFrames.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& fileName)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture)
        return;
    // The rect covers the whole texture.
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

} // namespace engine
