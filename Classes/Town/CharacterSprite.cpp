/*
 * Animates a cat as an endless loop of actions. startAnimation waits a moment, then moves the cat
 * or lets it stay in place while its frames play; arrive ends that, shows the resting frame and,
 * after a pause, calls startAnimation again. The path's start and end must be set before the first
 * stroll, since getRandomLocation picks targets between them. goAway breaks the loop and removes
 * the cat.
 */
#include "Town/CharacterSprite.h"

#include "TextFormat.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

#include "engine/base/Seams.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"
#include "engine/time/Animate.h"

#include <algorithm>
#include <cmath>

CharacterSprite* CharacterSprite::createWithCid(int cid, int missionId)
{
    if (cid <= 0)
        return nullptr;
    auto* sprite = new CharacterSprite();
    if (!sprite->initWithCid(cid, missionId)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CharacterSprite::~CharacterSprite() = default;

bool CharacterSprite::init()
{
    return Sprite::init();
}

bool CharacterSprite::initWithCid(int cid, int missionId)
{
    if (!init())
        return false;
    mCid = cid;
    mMissionId = missionId;
    // A mission id of 1 or more selects the special picture; 0 and below select the ordinary one.
    setSpriteFrame(TextFormat::format(missionId >= 1 ? "special_chara%d_1.png" : "chara%d_1.png", { cid }));
    auto* data = kesh::GameData::getInstance();
    auto row = data ? data->getAnimationInfo(cid) : engine::ValueMap {};
    // A cat without an animation row stands and plays nothing.
    mStanding = row.empty() || !kesh::Row::getBool(row, "walking");
    mAnimationDuration = 0;
    if (missionId < 1 && !row.empty()) {
        // Columns "1" to "7" are added up to the length of one round: 0.5 in two of them and 0 in
        // the rest make 1 second. startAnimation uses it as the waiting time of standing cats.
        for (int k = 1; k <= 7; ++k)
            mAnimationDuration += kesh::Row::getFloat(row, std::to_string(k));
    }
    return true;
}

void CharacterSprite::onEnter()
{
    Sprite::onEnter();
    schedule(schedule_selector(CharacterSprite::onTime), 1.0f, engine::REPEAT_FOREVER, 1.0f);
}

void CharacterSprite::onTime(float)
{
    ++mShowingTime;
}

void CharacterSprite::startAnimation()
{
    auto* animation = engine::AnimationCache::getInstance()->getAnimation(TextFormat::format("animation%d", { mCid }));
    // A start delay of 0.1 to 1.0 seconds in tenths, so cats started together do not move in step.
    float delay = static_cast<float>(engine::randomInt(1, 10)) / 10;
    engine::Vec2 target = getRandomLocation();
    engine::FiniteTimeAction* movement = nullptr;
    auto* arrival = engine::CallFunc::create([this] { arrive(); });
    if (!mStanding) {
        const auto& here = getPosition();
        // The time follows from the distance at 10 units a second: 30 across and 40 up is 50
        // units, hence 5 seconds. It is measured from where the cat is now, not from the start of
        // its path.
        float seconds = std::hypot(target.x - here.x, target.y - here.y) / 10;
        movement = engine::Sequence::create(engine::MoveTo::create(seconds, target), arrival);
    } else {
        // One or two whole rounds of the animation: a round of 1.5 seconds gives 1.5 or 3.
        float wait = static_cast<float>(engine::randomInt(1, 2)) * mAnimationDuration;
        movement = engine::Sequence::create(engine::DelayTime::create(wait), arrival);
    }
    engine::FiniteTimeAction* together = movement;
    if (animation && !animation->getFrames().empty())
        together
            = engine::Spawn::create(engine::Repeat::create(engine::Animate::create(animation), 2147483647), movement);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), together));
}

void CharacterSprite::arrive()
{
    // Ends the endless frame animation, which would otherwise overwrite the resting frame set
    // next.
    stopAllActions();
    setSpriteFrame(TextFormat::format("chara%d_1.png", { mCid }));
    float rest = static_cast<float>(engine::randomInt(1, 5));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(rest), engine::CallFunc::create([this] { startAnimation(); })));
}

engine::Vec2 CharacterSprite::getRandomLocation() const
{
    float dx = std::fabs(mStartLocation.x - mEndLocation.x);
    float dy = std::fabs(mStartLocation.y - mEndLocation.y);
    // Start and end coincide, so that point is the answer, and neither division below meets a zero
    // length.
    if (dx <= 0.0001f && dy <= 0.0001f)
        return mStartLocation;
    if (dx < 1) {
        // Too steep to step along x: step along the height instead.
        float e = static_cast<float>(engine::randomInt(1, std::max(1, static_cast<int>(dy))));
        // With dx 0.5 and dy 40, a step of 20 in height moves x by 20 / 40 * 0.5, which is 0.25.
        float c = dy > 0 ? e / dy * dx : 0;
        return engine::Vec2(mStartLocation.x < mEndLocation.x ? mStartLocation.x + c : mStartLocation.x - c,
            mStartLocation.y < mEndLocation.y ? mStartLocation.y + e : mStartLocation.y - e);
    }
    // dx is at least 1 here, so the random range is valid. From (100, 50) to (300, 150) a step of
    // 50 along x gives 25 along y, hence (150, 75); the comparisons choose the direction on each
    // axis.
    float c = static_cast<float>(engine::randomInt(1, static_cast<int>(dx)));
    float x = mStartLocation.x < mEndLocation.x ? mStartLocation.x + c : mStartLocation.x - c;
    float e = c / dx * dy;
    float y = mStartLocation.y < mEndLocation.y ? mStartLocation.y + e : mStartLocation.y - e;
    return engine::Vec2(x, y);
}

void CharacterSprite::goAway()
{
    // The tag changes at once, so during the fade the cat is no longer found under its former one.
    setTag(-1);
    // A pending arrive would call stopAllActions and cancel the fade together with the removal, so
    // the loop must be stopped first.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create(true)));
}
