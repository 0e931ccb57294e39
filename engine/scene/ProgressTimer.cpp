/*
 * Wraps a sprite in a node that carries a percentage: the sprite supplies the content size and the
 * dump text, while the stored values only describe how much of it to show.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/scene/Sprite.h"

#include <cstdio>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init())
        return false;
    mAnchorPoint = Vec2::ANCHOR_MIDDLE;
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer()
{
    if (mSprite)
        mSprite->release();
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (!assignRetained(mSprite, sprite))
        return;
    setContentSize(mSprite ? mSprite->getContentSize() : Size::ZERO);
}

std::string ProgressTimer::getDumpDetail() const
{
    // Room enough for any float, as %g prints at most six significant digits: 12.5 gives "12.5%",
    // 50 gives "50%".
    char percentage[32];
    std::snprintf(percentage, sizeof percentage, "%g%%", mPercentage);
    std::string detail = mSprite ? mSprite->getDumpDetail() : "";
    return detail.empty() ? percentage : detail + " " + percentage;
}

} // namespace engine
