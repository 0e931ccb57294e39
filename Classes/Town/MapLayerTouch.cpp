// The map's touches: a touch that begins on a ready building harvests it and everything ready
// it crosses; any other touch comes back from the view as a tap or goes as a drag.
#include "Town/MapLayer.h"

#include "Town/BuildingSprite.h"
#include "Town/CharacterSprite.h"

#include "engine/input/Touch.h"

#include <vector>

// Keeps the middle 80 percent of a box, a tenth off each side, so that a touch on the margin of a
// building's picture misses it: 200 x 100 at (0, 0) becomes 160 x 80 at (20, 10).
engine::Rect MapLayer::getCoreRect(const engine::Rect& rect)
{
    const float rest = 1 - 0.8f;
    return engine::Rect(rect.origin.x + rect.size.width * rest / 2, rect.origin.y + rect.size.height * rest / 2,
        rect.size.width * 0.8f, rect.size.height * 0.8f);
}

bool MapLayer::collect(const engine::Vec2& point)
{
    // Gathered first and reported afterwards, because a callback may change the object layer's
    // children while they are being walked.
    std::vector<BuildingSprite*> ready;
    for (auto* child : mObjectLayer->getChildren()) {
        if (!isBuildingTag(child->getTag()) || !getCoreRect(child->getBoundingBox()).containsPoint(point))
            continue;
        auto* building = dynamic_cast<BuildingSprite*>(child);
        if (building && building->isCollectable())
            ready.push_back(building);
    }
    for (auto* building : ready) {
        if (mCollectingCallback)
            mCollectingCallback(building);
    }
    return !ready.empty();
}

bool MapLayer::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // The result settles the touch's course: true claims it for harvesting until it ends, false
    // leaves it to others.
    mCollecting = collect(mObjectLayer->convertToNodeSpace(touch->getLocation()));
    return mCollecting;
}

void MapLayer::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (mCollecting)
        collect(mObjectLayer->convertToNodeSpace(touch->getLocation()));
}

void MapLayer::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    // The end of a harvest is not a tap as well, so nothing under the finger is opened.
    if (mCollecting) {
        mCollecting = false;
        return;
    }
    engine::Vec2 point = mObjectLayer->convertToNodeSpace(touch->getLocation());
    std::vector<engine::Node*> hit;
    for (auto* child : mObjectLayer->getChildren()) {
        engine::Rect box = child->getBoundingBox();
        // Cats and marks are hit on their full box, buildings only on the core.
        if ((child->getTag() >= 1000 ? box : getCoreRect(box)).containsPoint(point))
            hit.push_back(child);
    }
    bool handled = false;
    for (auto* child : hit) {
        if (!isCatTag(child->getTag()))
            continue;
        auto* cat = dynamic_cast<CharacterSprite*>(child);
        if (!cat)
            continue;
        // Only the first cat hit is reported. One with a mission keeps the tap to itself; with a
        // visitor, a building behind it is reported too.
        handled = cat->getMissionId() > 0;
        if (mCharacterCallback)
            mCharacterCallback(cat, mObjectLayer->convertToWorldSpace(cat->getPosition()));
        break;
    }
    if (handled)
        return;
    for (auto* child : hit) {
        if (!isBuildingTag(child->getTag()))
            continue;
        if (auto* building = dynamic_cast<BuildingSprite*>(child); building && mBuildingCallback)
            mBuildingCallback(building);
        break;
    }
}

void MapLayer::onTouchCancelled(engine::Touch*, engine::Event*)
{
}
