/*
 * Shows a building with its harvest mark and runs its harvest cycle. The level row from GameData
 * supplies both the picture and the cycle length, so the id and setLevel must come before
 * loadTimer. loadTimer turns the saved start into seconds already counted, step adds to them until
 * the cycle length is reached, and setCollectable then shows the mark and the particles. While the
 * building is collectable, step does nothing; setCollectable with false starts the count again
 * from 0, and saveTimer records the new start.
 */
#include "Town/BuildingSprite.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/time/ActionColor.h"

#include <cstdio>

namespace {

// Missing game data and a missing level both come back as an empty map, so callers need a single
// check.
engine::ValueMap levelRow(int id, int level)
{
    auto* data = kesh::GameData::getInstance();
    return data ? data->getBuildingInfo(id, level) : engine::ValueMap {};
}

std::string picture(const std::string& name, int kind)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "map/%s_%d.png", name.c_str(), kind);
    return buffer;
}

} // namespace

std::string BuildingSprite::getLevelPicture(const std::string& imageName)
{
    // The file check decides between the two pictures in the same way as setLevel, so the detail
    // popup shows what the map shows.
    std::string body = picture(imageName, 0);
    return engine::FileUtils::getInstance()->isFileExist(body) ? body : picture(imageName, 1);
}

BuildingSprite* BuildingSprite::create(int buildingId)
{
    auto* sprite = new BuildingSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    // Only the id is set here; the level stays 0 and there is no picture until setLevel finds a
    // row.
    sprite->setBuildingId(buildingId);
    return sprite;
}

BuildingSprite::~BuildingSprite() = default;

bool BuildingSprite::init()
{
    if (!Sprite::init())
        return false;
    mMark = engine::Sprite::create();
    // The anchor is the mark's upper left corner, which the positions in setLevel refer to. The
    // mark stays transparent until the harvest is ready.
    mMark->setAnchorPoint(engine::Vec2(0, 1));
    addChild(mMark);
    mMark->setOpacity(0);
    return true;
}

void BuildingSprite::setLevel(int level)
{
    auto row = levelRow(mBuildingId, level);
    if (row.empty())
        return;
    mLevel = level;
    std::string name = kesh::Row::getString(row, "image_name");
    std::string body = picture(name, 0);
    std::string mark;
    if (engine::FileUtils::getInstance()->isFileExist(body)) {
        mark = picture(name, 1);
    } else {
        // Without a _0 picture the building is its _1 picture, marked with a sign.
        body = picture(name, 1);
        mark = "sign.png";
        mSignMode = true;
    }
    setTexture(body);
    mMark->setTexture(mark);
    // Read after the body picture is set, because the mark is placed by that picture's size. For a
    // picture of 200 by 150 the sign goes to (60, 220) at double size, an ordinary mark to (0,
    // 160).
    const auto& size = getContentSize();
    if (mSignMode) {
        mMark->setPosition(size.width / 2 - 40, size.height + 70);
        mMark->setScale(2.0f);
    } else {
        mMark->setPosition(0, size.height + 10);
    }
}

void BuildingSprite::loadTimer()
{
    auto row = levelRow(mBuildingId, mLevel);
    if (row.empty())
        return;
    mCollectingTime = kesh::Row::getInt(row, "collecting_second");
    auto* save = kesh::UserData::getInstance();
    long last = save->getTimeForBuilding(mBuildingId);
    long now = static_cast<long>(engine::currentTime());
    long since = static_cast<long>(static_cast<int>(now - last));
    engine::log("last = %ld", last);
    engine::log("now = %ld", now);
    engine::log("since = %ld", since);
    if (since < 0) {
        // The clock went back past the saved start: the cycle starts again now.
        save->setTimeForBuilding(mBuildingId, now);
        since = 0;
    }
    mCurrentTime = static_cast<int>(since);
    // A step of 0 checks the caught-up time without adding to it. Started at 1000 with a cycle of
    // 60 and loaded at 1090, the count is 90, so the building is ready at once; the zero also
    // tells step to show the mark without a fade.
    step(0);
}

void BuildingSprite::updateTimer()
{
    auto row = levelRow(mBuildingId, mLevel);
    if (!row.empty())
        mCollectingTime = kesh::Row::getInt(row, "collecting_second");
}

void BuildingSprite::saveTimer()
{
    kesh::UserData::getInstance()->setTimeForBuilding(mBuildingId, static_cast<long>(engine::currentTime()));
}

void BuildingSprite::step(float dt)
{
    if (mCollectable)
        return;
    // The sum is cut to whole seconds: 10 plus 1.02 gives 11, and the fraction is not carried
    // over.
    mCurrentTime = static_cast<int>(static_cast<float>(mCurrentTime) + dt);
    if (mCurrentTime >= mCollectingTime)
        setCollectable(true, dt != 0);
    if (mStepCallback) {
        // The callback may clear mStepCallback, as closing the detail popup does, so a copy runs.
        // It comes after the ready check, so its last call in a cycle passes 0 or less.
        auto callback = mStepCallback;
        callback(mCollectingTime - mCurrentTime);
    }
}

void BuildingSprite::setCollectable(bool collectable, bool animated)
{
    // Before setLevel has found a row, the state can't change.
    if (levelRow(mBuildingId, mLevel).empty())
        return;
    mCollectable = collectable;
    // A fade still running would go on changing the opacity set below.
    mMark->stopAllActions();
    if (collectable) {
        if (animated)
            mMark->runAction(engine::FadeIn::create(0.3f));
        else
            mMark->setOpacity(255);
        // Kept from the first call on, so a repeated call does not stack a second particle system.
        if (!mParticle) {
            mParticle = engine::ParticleSystemQuad::create("collectable.plist");
            if (mParticle) {
                const auto& size = getContentSize();
                mParticle->setPosition(size.width / 2, size.height);
                addChild(mParticle);
            }
        }
        return;
    }
    if (animated)
        mMark->runAction(engine::FadeOut::create(0.3f));
    else
        mMark->setOpacity(0);
    // Restarts the count in memory only; the saved start changes through saveTimer.
    mCurrentTime = 0;
    if (mParticle) {
        mParticle->removeFromParentAndCleanup(true);
        // Removal may destroy the particles, and the null lets the next ready cycle create new
        // ones.
        mParticle = nullptr;
    }
}
