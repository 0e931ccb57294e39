#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

class BuildingSprite;
class CharacterSprite;

// The island: a 3 x 3 ground and, on one object layer, the bought buildings, the visiting
// cats and the mission cats with their marks. Steps the buildings every second, keeps the
// drawing order by depth, harvests ready buildings under the finger and reports taps.
// Object layer tags: building id, 1000 + cat id walking, 2000 + cat id with a mission,
// 3000 + cat id the mission's mark, -1 a cat that is leaving.
class MapLayer : public engine::Layer {
public:
    static constexpr int WALKING_TAG = 1000;
    static constexpr int MISSION_TAG = 2000;
    static constexpr int MARK_TAG = 3000;
    // Building rows count y down from here.
    static constexpr float MAP_TOP = 4500;

    static bool isBuildingTag(int tag) { return tag >= 0 && tag <= 1000; }
    static bool isCatTag(int tag) { return tag >= 1001 && tag <= 2999; }
    static bool isMissionCatTag(int tag) { return tag >= 2001 && tag <= 2999; }

    static MapLayer* create();
    ~MapLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void setBuildingCallback(const std::function<void(BuildingSprite*)>& callback) { mBuildingCallback = callback; }
    void setCollectingCallback(const std::function<void(BuildingSprite*)>& callback) { mCollectingCallback = callback; }
    void setCharacterCallback(const std::function<void(CharacterSprite*, engine::Vec2)>& callback)
    {
        mCharacterCallback = callback;
    }

    engine::Size getMapSize() const { return engine::Size(mMapWidth, mMapHeight); }
    BuildingSprite* getBuilding(int id) const;
    // The building's top-left corner in world space; (0, 0) without it.
    engine::Vec2 getWorldPosition(int id) const;
    CharacterSprite* findChara(int missionId) const;
    // The mission cat in world space, or the centre of the visible area without it.
    engine::Vec2 findCharaPosition(int missionId) const;
    void removeMark(int cid);
    void updateBuildings();
    void updateMissions();
    void onEnterBackground();
    void onEnterForeground();

    engine::Layer* getObjectLayer() const { return mObjectLayer; }
    void onStep(float dt);
    void updateZOrder(float dt);

private:
    MapLayer() = default;
    void setupMap();
    void setupBuildings();
    void setupCharacters();
    void setupMissions();
    void showBuilding(const engine::ValueMap& row);
    void showCharacter(const engine::ValueMap& row, bool fadeIn);
    void showMission(const engine::ValueMap& row, bool fadeIn);
    void updateCharacters(float dt);
    bool collect(const engine::Vec2& point);
    static engine::Rect getCoreRect(const engine::Rect& rect);

    float mMapWidth = 0;
    float mMapHeight = 0;
    bool mCollecting = false;
    engine::Layer* mObjectLayer = nullptr; // child
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr; // retained
    engine::ValueVector mBoughtBuildings;
    std::function<void(BuildingSprite*)> mBuildingCallback;
    std::function<void(BuildingSprite*)> mCollectingCallback;
    std::function<void(CharacterSprite*, engine::Vec2)> mCharacterCallback;
};
