/*
 * Builds the island and keeps what stands on it in step with the save. init() lays the ground and
 * then creates the object layer, which takes the buildings, cats and marks. While the map is on
 * the stage, onStep() advances the buildings and lets cats come and go once a second, and
 * updateZOrder() sorts the drawing order far more often. A child's tag is the shared key: lookups,
 * updates and sorting tell the kinds of object apart by its range. updateBuildings() and
 * updateMissions() bring the layer up to date after the save has changed.
 */
#include "Town/MapLayer.h"

#include "Town/BuildingSprite.h"
#include "Town/CharacterSprite.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"

#include <cstdio>
#include <vector>

using kesh::Row;

namespace {

void fadeInFromClear(engine::Node* node, float seconds)
{
    // Cleared first, so that the node does not flash at full opacity before the fade takes hold.
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(seconds));
}

} // namespace

MapLayer* MapLayer::create()
{
    auto* map = new MapLayer();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

MapLayer::~MapLayer()
{
    // Balances the retain() in init(); the pointer is still null when init() stopped early.
    if (mTouchListener)
        mTouchListener->release();
}

bool MapLayer::init()
{
    if (!Layer::init())
        return false;
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // The map needs a reference of its own: onExit() takes the listener out of the dispatcher, and
    // the next onEnter() registers the same one again.
    mTouchListener->retain();
    // A touch that onTouchBegan() accepts goes no further; one it declines passes on to the
    // listeners behind the map.
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    mTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    mTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // The order matters: setupMap() finds the size that the object layer takes, and
    // setupBuildings() creates that layer, to which the cats and missions are then added.
    setupMap();
    setupBuildings();
    setupCharacters();
    setupMissions();
    updateZOrder(0);
    return true;
}

// The listener is heard while the map is on the stage: above its view, it hears a touch first.
void MapLayer::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, this);
    schedule(schedule_selector(MapLayer::onStep), 1.0f);
    schedule(schedule_selector(MapLayer::updateZOrder), 0.02f);
}

void MapLayer::onExit()
{
    unschedule(schedule_selector(MapLayer::onStep));
    getEventDispatcher()->removeEventListener(mTouchListener);
    Layer::onExit();
}

void MapLayer::setupMap()
{
    float originX = engine::Director::getInstance()->getVisibleOrigin().x;
    engine::Size picture;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            char name[32];
            // Pictures are numbered row by row from the top left, while y grows upwards: r = 0, c
            // = 2 is base2.png, two heights up in the top right corner, and base6.png lies at the
            // bottom left.
            std::snprintf(name, sizeof name, "map/base%d.png", 3 * r + c);
            auto* ground = engine::Sprite::create(name);
            picture = ground->getContentSize();
            ground->setAnchorPoint(engine::Vec2(0, 0));
            ground->setPosition(originX + c * picture.width, (2 - r) * picture.height);
            addChild(ground);
        }
    }
    // The size of the last tile stands for all nine, so the pictures have to share one size.
    mMapWidth = 3 * picture.width;
    mMapHeight = 3 * picture.height;
    setContentSize(getMapSize());
}

void MapLayer::setupBuildings()
{
    mBoughtBuildings = kesh::UserData::getInstance()->getAllBoughtBuildings();
    mObjectLayer = engine::Layer::create();
    mObjectLayer->setContentSize(getMapSize());
    addChild(mObjectLayer);
    for (const auto& row : mBoughtBuildings)
        showBuilding(row.asValueMap());
}

void MapLayer::showBuilding(const engine::ValueMap& row)
{
    int id = Row::getInt(row, "id");
    auto* building = BuildingSprite::create(id);
    if (!building)
        return;
    building->setAnchorPoint(engine::Vec2(0, 1));
    // Position and anchor refer to the top left corner: a row with y = 1200 puts the building's
    // top edge at 4500 - 1200 = 3300.
    building->setPosition(Row::getFloat(row, "x"), MAP_TOP - Row::getFloat(row, "y"));
    building->setName(Row::getString(row, "name"));
    building->setTypeId(Row::getInt(row, "type_id"));
    building->setLevel(kesh::UserData::getInstance()->getLevelForBuilding(id));
    building->loadTimer();
    // The id serves as the tag by which getBuilding() finds the building and updateBuildings()
    // knows it is already there, so it has to stay clear of the cat ranges above WALKING_TAG.
    building->setTag(id);
    mObjectLayer->addChild(building);
}

void MapLayer::setupCharacters()
{
    auto* data = kesh::GameData::getInstance();
    if (!data)
        return;
    for (const auto& row : data->getCharacters()) {
        // Each cat is drawn for separately, so the map opens with a random selection of them,
        // possibly none.
        if (engine::randomInt(0, 3) == 0)
            showCharacter(row.asValueMap(), false);
    }
}

void MapLayer::showCharacter(const engine::ValueMap& row, bool fadeIn)
{
    int cid = Row::getInt(row, "id");
    // Mission id 0 makes the cat a mere visitor; onTouchEnded() treats only ids above 0 as
    // missions.
    auto* cat = CharacterSprite::createWithCid(cid, 0);
    if (!cat)
        return;
    cat->setAnchorPoint(engine::Vec2(0.5f, 0));
    cat->setStartLocation(engine::Vec2(Row::getFloat(row, "start_x"), Row::getFloat(row, "start_y")));
    cat->setEndLocation(engine::Vec2(Row::getFloat(row, "end_x"), Row::getFloat(row, "end_y")));
    cat->setPosition(cat->getRandomLocation());
    cat->setTag(WALKING_TAG + cid);
    mObjectLayer->addChild(cat);
    if (fadeIn)
        fadeInFromClear(cat, 0.5f);
    cat->startAnimation();
}

void MapLayer::setupMissions()
{
    for (const auto& row : kesh::UserData::getInstance()->getMissions())
        showMission(row.asValueMap(), false);
}

void MapLayer::showMission(const engine::ValueMap& row, bool fadeIn)
{
    int cid = Row::getInt(row, "character_id");
    auto* cat = CharacterSprite::createWithCid(cid, Row::getInt(row, "id"));
    if (!cat)
        return;
    engine::Vec2 place(Row::getFloat(row, "c_x"), Row::getFloat(row, "c_y"));
    cat->setAnchorPoint(engine::Vec2(0.5f, 0));
    cat->setPosition(place);
    // Cat and mark are siblings linked only by the character id: character 7 gets tag 2007 and its
    // mark 3007. The mark therefore has a removal of its own in removeMark().
    cat->setTag(MISSION_TAG + cid);
    mObjectLayer->addChild(cat);
    auto* mark = engine::Sprite::create("icon_story.png");
    mark->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Both sprites are anchored at the bottom centre, so adding the cat's height sets the mark
    // right above its head.
    mark->setPosition(place.x, place.y + cat->getContentSize().height);
    mark->setTag(MARK_TAG + cid);
    mObjectLayer->addChild(mark);
    if (fadeIn) {
        fadeInFromClear(cat, 0.3f);
        fadeInFromClear(mark, 0.3f);
    }
}

BuildingSprite* MapLayer::getBuilding(int id) const
{
    // The cast gives null both when no child has the tag and when the child is of another type.
    return dynamic_cast<BuildingSprite*>(mObjectLayer->getChildByTag(id));
}

engine::Vec2 MapLayer::getWorldPosition(int id) const
{
    auto* building = getBuilding(id);
    return building ? mObjectLayer->convertToWorldSpace(building->getPosition()) : engine::Vec2(0, 0);
}

CharacterSprite* MapLayer::findChara(int missionId) const
{
    for (auto* child : mObjectLayer->getChildren()) {
        if (!isMissionCatTag(child->getTag()))
            continue;
        auto* cat = dynamic_cast<CharacterSprite*>(child);
        // A cat that updateMissions() has sent away carries mission id 0, so it is no longer found
        // under its old mission while it fades.
        if (cat && cat->getMissionId() == missionId)
            return cat;
    }
    return nullptr;
}

engine::Vec2 MapLayer::findCharaPosition(int missionId) const
{
    if (auto* cat = findChara(missionId))
        return mObjectLayer->convertToWorldSpace(cat->getPosition());
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto size = director->getVisibleSize();
    return engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2);
}

void MapLayer::removeMark(int cid)
{
    if (auto* mark = mObjectLayer->getChildByTag(MARK_TAG + cid))
        mark->removeFromParentAndCleanup(true);
}

void MapLayer::updateBuildings()
{
    mBoughtBuildings = kesh::UserData::getInstance()->getAllBoughtBuildings();
    for (const auto& row : mBoughtBuildings) {
        // Only missing buildings are created; those already standing keep their position, level
        // and timer.
        if (!mObjectLayer->getChildByTag(Row::getInt(row.asValueMap(), "id")))
            showBuilding(row.asValueMap());
    }
    // Sorted at once, so that a new building does not wait for the next tick to get its depth.
    updateZOrder(0);
}

void MapLayer::updateMissions()
{
    auto* save = kesh::UserData::getInstance();
    // A snapshot: leaving cats remove themselves later, not during this walk.
    std::vector<engine::Node*> children = mObjectLayer->getChildren();
    for (auto* child : children) {
        auto* cat = isMissionCatTag(child->getTag()) ? dynamic_cast<CharacterSprite*>(child) : nullptr;
        if (!cat || cat->getMissionId() == 0 || !save->didMissionClear(cat->getMissionId()))
            continue;
        // Marks the cat as dealt with. It stays in the child list during the 0.3 second fade, and
        // another call in that time would otherwise start a second fade.
        cat->setMissionId(0);
        cat->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create(true)));
    }
    for (const auto& row : save->getMissions()) {
        // The tag allows one mission cat per character: while a child carries it, no second one is
        // added.
        if (!mObjectLayer->getChildByTag(MISSION_TAG + Row::getInt(row.asValueMap(), "character_id")))
            showMission(row.asValueMap(), true);
    }
}

void MapLayer::onEnterBackground()
{
}

void MapLayer::onEnterForeground()
{
    for (const auto& row : mBoughtBuildings) {
        // The timers are loaded again after a stay in the background instead of running on from
        // their last step.
        if (auto* building = getBuilding(Row::getInt(row.asValueMap(), "id")))
            building->loadTimer();
    }
}

void MapLayer::onStep(float dt)
{
    // Walks a copy, so a step that adds or removes children does not disturb the loop.
    std::vector<engine::Node*> children = mObjectLayer->getChildren();
    for (auto* child : children) {
        if (isBuildingTag(child->getTag())) {
            if (auto* building = dynamic_cast<BuildingSprite*>(child))
                building->step(dt);
        }
    }
    updateCharacters(dt);
}

// Changes at most one cat per call: it sends one away or brings one in, then returns, so arrivals
// and departures are spread over time. Rows early in the list get the first chance.
void MapLayer::updateCharacters(float)
{
    auto* data = kesh::GameData::getInstance();
    if (!data)
        return;
    for (const auto& value : data->getCharacters()) {
        const auto& row = value.asValueMap();
        int cid = Row::getInt(row, "id");
        if (auto* cat = dynamic_cast<CharacterSprite*>(mObjectLayer->getChildByTag(WALKING_TAG + cid))) {
            // The limit is drawn anew on each call, so stays differ in length: a cat with a
            // showing time of 12 leaves on a draw of 11 or less and stays on 12 or more.
            if (cat->getShowingTime() > engine::randomInt(5, 30)) {
                cat->goAway();
                return;
            }
        } else if (engine::randomInt(0, 3) == 0) {
            showCharacter(row, true);
            return;
        }
    }
}

void MapLayer::updateZOrder(float)
{
    // Highest key first; a new child goes before the first listed one with a smaller key,
    // so equal keys keep their child order.
    std::vector<std::pair<engine::Node*, float>> sorted;
    for (auto* child : mObjectLayer->getChildren()) {
        // The key is the height of an object's foot, and a lower foot is drawn further in front. A
        // building at y 3300 and 400 high has key 2900, so it gets a higher z than a cat at 3000
        // and covers it.
        float key = child->getPositionY();
        // Buildings hang from their top edge; a leaving cat (tag -1) still stands on its feet.
        if (isBuildingTag(child->getTag()) && child->getTag() <= 999)
            key -= child->getContentSize().height;
        auto at = sorted.begin();
        while (at != sorted.end() && at->second >= key)
            ++at;
        sorted.insert(at, { child, key });
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        engine::Node* child = sorted[i].first;
        int z = static_cast<int>(i) + 1;
        // Marks are lifted by 1000, which keeps them in front of buildings and cats as long as the
        // layer holds no more than 1000 objects.
        if (child->getTag() > MARK_TAG)
            z += 1000;
        // An unchanged z is not set again, since setting it makes the parent sort its children
        // once more.
        if (child->getLocalZOrder() != z)
            child->setLocalZOrder(z);
    }
}
