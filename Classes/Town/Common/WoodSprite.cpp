/*
 * Hands initWithFrames nine pictures of 0.05 s each, 0.45 s a pass, with wood1.png at both ends.
 */
#include "Town/Common/WoodSprite.h"

WoodSprite* WoodSprite::create()
{
    return made(new WoodSprite());
}

WoodSprite::~WoodSprite() = default;

bool WoodSprite::init()
{
    return initWithFrames(WOOD_ANIMATION_NAME,
        { "wood1.png", "wood2.png", "wood3.png", "wood4.png", "wood5.png", "wood4.png", "wood3.png", "wood2.png",
            "wood1.png" },
        0.05f);
}
