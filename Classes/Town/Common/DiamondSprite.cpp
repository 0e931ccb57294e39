#include "Town/Common/DiamondSprite.h"

DiamondSprite* DiamondSprite::create()
{
    auto* sprite = new DiamondSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

DiamondSprite::~DiamondSprite() = default;

bool DiamondSprite::init()
{
    return initWithFrames(DIAMOND_ANIMATION_NAME, { "icon_jewel.png" }, 0.1f);
}
