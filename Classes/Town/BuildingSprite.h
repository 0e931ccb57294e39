#pragma once

#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class ParticleSystem;
}

// One bought building on the map: its level's picture with the harvest mark above it, and
// its harvest cycle, counted in whole seconds from the start kept in the save state.
class BuildingSprite : public engine::Sprite {
public:
    static BuildingSprite* create(int buildingId);
    ~BuildingSprite() override;
    bool init() override;

    virtual int getTypeId() const { return mTypeId; }
    virtual void setTypeId(int typeId) { mTypeId = typeId; }
    virtual int getBuildingId() const { return mBuildingId; }
    virtual void setBuildingId(int id) { mBuildingId = id; }
    virtual int getLevel() { return mLevel; }
    // Shows the level's pictures; nothing happens for a level without a row.
    virtual void setLevel(int level);
    virtual int getCollectingTime() const { return mCollectingTime; }
    virtual void setCollectingTime(int seconds) { mCollectingTime = seconds; }
    virtual int getCurrentTime() const { return mCurrentTime; }
    virtual void setCurrentTime(int seconds) { mCurrentTime = seconds; }

    // The cycle catches up with the time since its saved start.
    void loadTimer();
    // The current level's cycle length again; the time counted stays.
    void updateTimer();
    // Now becomes the cycle's saved start.
    void saveTimer();
    void step(float dt);
    void setCollectable(bool collectable, bool animated);
    bool isCollectable() const { return mCollectable; }
    // Called at each step with the seconds left; an empty function clears it.
    void setStepCallback(const std::function<void(int)>& callback) { mStepCallback = callback; }
    engine::Sprite* getMark() const { return mMark; }
    // The picture a level is shown with: its _0 picture, or its _1 picture without one.
    static std::string getLevelPicture(const std::string& imageName);
    bool isSignMode() const { return mSignMode; }

private:
    BuildingSprite() = default;

    int mTypeId = 0;
    int mBuildingId = 0;
    int mLevel = 0;
    int mCollectingTime = 0;
    int mCurrentTime = 0;
    bool mCollectable = false;
    bool mSignMode = false;
    engine::Sprite* mMark = nullptr; // child
    std::function<void(int)> mStepCallback;
    engine::ParticleSystem* mParticle = nullptr; // child while ready
};
