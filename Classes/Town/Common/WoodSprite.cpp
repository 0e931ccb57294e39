#include "Town/Common/WoodSprite.h"

WoodSprite* WoodSprite::create()
{
    auto* sprite = new WoodSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

WoodSprite::~WoodSprite() = default;

bool WoodSprite::init()
{
    return initWithFrames(WOOD_ANIMATION_NAME, { "wood1.png", "wood2.png", "wood3.png", "wood4.png", "wood5.png",
                                                       "wood4.png", "wood3.png", "wood2.png", "wood1.png" }, 0.05f);
}
