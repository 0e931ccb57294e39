/*
 * Feeds nine frames to the shared reward animation, so one turn lasts 9 x 0.05 = 0.45 s.
 */
#include "Town/Common/CoinSprite.h"

CoinSprite* CoinSprite::create()
{
    return made(new CoinSprite());
}

CoinSprite::~CoinSprite() = default;

bool CoinSprite::init()
{
    return initWithFrames(COIN_ANIMATION_NAME,
        { "coin1.png", "coin2.png", "coin3.png", "coin4.png", "coin5.png", "coin4.png", "coin3.png", "coin2.png",
            "coin1.png" },
        0.05f);
}
