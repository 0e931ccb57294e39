/*
 * Supplies one frame only, so the endless animation shows a still picture.
 */
#include "Town/Common/DiamondSprite.h"

DiamondSprite* DiamondSprite::create()
{
    return made(new DiamondSprite());
}

DiamondSprite::~DiamondSprite() = default;

bool DiamondSprite::init()
{
    return initWithFrames(DIAMOND_ANIMATION_NAME, { "icon_jewel.png" }, 0.1f);
}
