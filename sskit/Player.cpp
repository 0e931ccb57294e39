#include "sskit/Player.h"

#include "sskit/ResourceManager.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace ss {

Player* Player::create(ResourceManager* manager)
{
    auto* player = new Player();
    player->mManager = manager ? manager : ResourceManager::getInstance();
    if (!player->init()) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

Player::~Player() = default;

bool Player::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Fades and tints of the player reach the picture it shows.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    mFrameSprite = engine::Sprite::create();
    addChild(mFrameSprite);
    scheduleUpdate();
    return true;
}

void Player::onEnter()
{
    Node::onEnter();
    // A player taken out with cleanup and added again keeps playing.
    scheduleUpdate();
}

void Player::setData(const std::string& dataKey)
{
    mDataKey = dataKey;
    if (!mManager->isDataKeyExists(dataKey))
        engine::log("ss::Player: data \"%s\" is not registered", dataKey.c_str());
}

void Player::play(const std::string& animeName, int loop, int startFrameNo)
{
    ++mPlayId;
    mPlayName = animeName;
    if (const AnimeData* anime = mManager->findAnimation(mDataKey, animeName)) {
        mAnime = *anime;
    } else {
        engine::log("ss::Player: no animation \"%s\" in data \"%s\"; playing one frame", animeName.c_str(),
                    mDataKey.c_str());
        mAnime = AnimeData();
        mAnime.name = animeName;
    }

    mTextures.clear();
    for (const std::string& path : mAnime.pictures)
        mTextures.emplace_back(path.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(path));
    engine::Size size = mAnime.size;
    if (size.width <= 0 || size.height <= 0) {
        size = engine::Size::ZERO;
        for (const auto& texture : mTextures)
            if (texture) {
                size = texture->getContentSize();
                break;
            }
    }
    setContentSize(size);
    mFrameSprite->setPosition(size.width / 2, size.height / 2);

    mLoop = std::max(0, loop);
    mLoopsDone = 0;
    mPosition = std::clamp(startFrameNo, 0, mAnime.frames - 1);
    mPlaying = true;
    mShownPicture = -2;
    showFrame(getFrameNo());
}

void Player::stop()
{
    ++mPlayId;
    mPlaying = false;
}

int Player::getFrameNo() const
{
    // Clamped as a real: a position far past an int must not be converted.
    const double frame = std::floor(mPosition);
    if (!(frame > 0))
        return 0;
    return frame >= mAnime.frames - 1 ? mAnime.frames - 1 : static_cast<int>(frame);
}

void Player::setFlippedX(bool flipped)
{
    mFlippedX = flipped;
    mFrameSprite->setFlippedX(flipped);
}

void Player::update(float delta)
{
    if (!mPlaying)
        return;
    mPosition += static_cast<double>(delta) * mAnime.fps * std::max(0.f, mStep);
    const double frames = mAnime.frames;
    if (mPosition >= frames) {
        const double wraps = std::floor(mPosition / frames);
        if (mLoop > 0 && mLoopsDone + wraps >= mLoop) {
            finish();
            return;
        }
        // Endless plays never count loops, so the count cannot overflow.
        if (mLoop > 0)
            mLoopsDone += static_cast<int>(wraps);
        // fmod is exact where subtracting a huge multiple of the frames is not; a step too
        // large to measure starts the loop over.
        mPosition = std::isfinite(mPosition) ? std::fmod(mPosition, frames) : 0;
    }
    showFrame(getFrameNo());
}

void Player::finish()
{
    mPlaying = false;
    mPosition = mAnime.frames - 1;
    showFrame(mAnime.frames - 1);
    if (!mPlayEndCallback)
        return;
    // Delivered through the game-thread queue: the next frame, outside the scheduler's pass,
    // and only while this very play is still the player's latest and the player is on stage.
    const unsigned playId = mPlayId;
    engine::GameThreadQueue::getInstance().post([weak = engine::makeWeak(this), playId] {
        Player* player = weak.get();
        if (!player || player->mPlayId != playId || !player->isRunning() || !player->mPlayEndCallback)
            return;
        engine::RefPtr<Player> hold(player);
        PlayEndCallback callback = player->mPlayEndCallback;
        callback(player);
    });
}

void Player::showFrame(int frame)
{
    const int picture = mAnime.pictureIndexForFrame(frame);
    if (picture == mShownPicture)
        return;
    mShownPicture = picture;
    engine::Texture2D* texture = picture >= 0 ? mTextures[picture].get() : nullptr;
    mFrameSprite->setTexture(texture);
    mFrameSprite->setTextureRect(engine::Rect(engine::Vec2::ZERO,
                                              texture ? texture->getContentSize() : engine::Size::ZERO));
}

std::string Player::getDumpDetail() const
{
    return mPlayName;
}

} // namespace ss
