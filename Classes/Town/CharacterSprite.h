#pragma once

#include "engine/scene/Sprite.h"

// One cat on the map. A visiting cat strolls along its path (or, if it does not walk, plays
// its animation in place), rests, and goes again until the map sends it away; a mission cat
// stands still on its mission picture. It counts the seconds it has been on the map.
class CharacterSprite : public engine::Sprite {
public:
    // Null for a cid of 0 or below.
    static CharacterSprite* createWithCid(int cid, int missionId);
    ~CharacterSprite() override;
    bool init() override;
    bool initWithCid(int cid, int missionId);
    void onEnter() override;

    virtual int getCid() const { return mCid; }
    virtual void setCid(int cid) { mCid = cid; }
    virtual float getAnimationDuration() const { return mAnimationDuration; }
    virtual void setAnimationDuration(float seconds) { mAnimationDuration = seconds; }
    virtual int getMissionId() const { return mMissionId; }
    virtual void setMissionId(int id) { mMissionId = id; }
    virtual engine::Vec2 getStartLocation() const { return mStartLocation; }
    virtual void setStartLocation(const engine::Vec2& location) { mStartLocation = location; }
    virtual engine::Vec2 getEndLocation() const { return mEndLocation; }
    virtual void setEndLocation(const engine::Vec2& location) { mEndLocation = location; }
    virtual int getShowingTime() const { return mShowingTime; }

    void onTime(float dt);
    // One stroll; it starts the next itself.
    void startAnimation();
    // A point of the path, never its start.
    engine::Vec2 getRandomLocation() const;
    // Tag -1, a 0.5 s fade, then gone.
    void goAway();
    bool isStanding() const { return mStanding; }

private:
    CharacterSprite() = default;
    void arrive();

    int mCid = 0;
    float mAnimationDuration = 0;
    int mMissionId = 0;
    engine::Vec2 mStartLocation;
    engine::Vec2 mEndLocation;
    int mShowingTime = 0;
    bool mStanding = false;
};
