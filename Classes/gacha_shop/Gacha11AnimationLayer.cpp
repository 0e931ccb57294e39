/*
 * Plays the start animation, then the balls, and finally puts the result layer in its own place.
 * mState leaves START through callbackGachaStartEnd, called by the animation's end or by update
 * once enough frames have passed, whichever comes first. The end of the first ball and a touch
 * both lead to ssCallbackGachaBallEnd, where mHandedOver lets only one of them through.
 */
#include "gacha_shop/Gacha11AnimationLayer.h"

#include "character/CharaTableColumns.h"
#include "gacha_shop/Gacha11AnimationResultLayer.h"
#include "gacha_shop/GachaReveal.h"

#include "Common.h"
#include "Sound.h"

#include "sskit/SS5Player.h"

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace {

// Ball places in draw order, as shares of the visible size: rows of 4, 3 and 4.
struct Place {
    float x, y;
};
// A larger MAX_BALLS needs more entries here: missing ones would be zero and put their balls at
// the origin.
constexpr Place kBallPlaces[Gacha11AnimationLayer::MAX_BALLS] = {
    { 0.14f, 0.59f },
    { 0.38f, 0.59f },
    { 0.62f, 0.59f },
    { 0.86f, 0.59f },
    { 0.25f, 0.44f },
    { 0.5f, 0.44f },
    { 0.75f, 0.44f },
    { 0.14f, 0.29f },
    { 0.38f, 0.29f },
    { 0.62f, 0.29f },
    { 0.86f, 0.29f },
};

} // namespace

Gacha11AnimationLayer* Gacha11AnimationLayer::create(int kind, std::vector<int> charaIds, std::vector<int> levels)
{
    auto* layer = new Gacha11AnimationLayer();
    if (!layer->init(kind, std::move(charaIds), std::move(levels))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Gacha11AnimationLayer::init(int kind, std::vector<int> charaIds, std::vector<int> levels)
{
    if (!Layer::init())
        return false;
    mState = START;
    mKind = kind;
    // One ball place per character: the lists are cut to the places and to each other.
    const std::size_t count = std::min({ charaIds.size(), levels.size(), static_cast<std::size_t>(MAX_BALLS) });
    // With 12 ids and 10 levels, count is 10 and the last two ids are dropped.
    mCharaIDs.assign(charaIds.begin(), charaIds.begin() + static_cast<long>(count));
    mCharaLevels.assign(levels.begin(), levels.begin() + static_cast<long>(count));
    auto* common = Common::getInstance();
    // The row is found as id - 1, so the table must hold the ids from 1 upward without gaps. The
    // rarities are appended, which relies on init running once.
    const Common::Table master = common->getCSV("chara_master");
    for (int id : mCharaIDs)
        mRarities.push_back(common->cellInt(master, id - 1, CharaMasterParty::Rarity));

    GachaReveal::addTouchLayer(this, [this] { onTouchEnded(); });
    GachaReveal::addOnce(
        this, "ss/gacha/ss_gacha_start/ss_gacha_start.ssbp", "ss_gacha/start", "gachaStart", [this](ss::Player*) {
            // An end reported after update has already moved on is dropped; otherwise a second set
            // of balls would be added.
            if (mState == START)
                callbackGachaStartEnd();
        });
    GachaReveal::addSkipPicture(this);
    scheduleUpdate();
    return true;
}

void Gacha11AnimationLayer::update(float)
{
    if (mState != START)
        return;
    auto* start = dynamic_cast<ss::Player*>(getChildByName("gachaStart"));
    // The other way out of START, for when the animation is still playing after START_FRAMES.
    if (start && start->getFrameNo() > GachaReveal::START_FRAMES) {
        start->stop();
        callbackGachaStartEnd();
    }
}

void Gacha11AnimationLayer::callbackGachaStartEnd()
{
    mState = BALLS;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With empty lists no ball is made, and a touch alone hands over.
    for (std::size_t i = 0; i < mRarities.size(); ++i) {
        // Only the first ball hands over; the others play on until then.
        std::function<void(ss::Player*)> onEnd;
        if (i == 0)
            onEnd = [this](ss::Player* ball) { ssCallbackGachaBallEnd(ball); };
        ss::Player* ball = GachaReveal::addOnce(this, "ss/gacha/ss_gacha_ball/ss_gacha_ball.ssbp",
            GachaReveal::ballAnimation(mRarities[i]), "gachaBall", onEnd);
        ball->setPosition(visible.width * kBallPlaces[i].x, visible.height * kBallPlaces[i].y);
        Sound::playSE("se_gacha");
    }
    GachaReveal::addSkipPicture(this);
}

void Gacha11AnimationLayer::ssCallbackGachaBallEnd(ss::Player*)
{
    engine::Node* parent = getParent();
    // Without a parent there is nowhere to put the result layer, and the flag stays unset so that
    // a later call can still hand over.
    if (mHandedOver || !parent)
        return;
    mHandedOver = true;
    // removeFromParent may drop the last reference to this layer, so this one keeps it alive until
    // the method returns.
    engine::RefPtr<Gacha11AnimationLayer> keep(this);
    if (auto* result = Gacha11AnimationResultLayer::create(mKind, mCharaIDs, mCharaLevels, mRarities))
        parent->addChild(result);
    removeFromParent();
}

void Gacha11AnimationLayer::onTouchEnded()
{
    if (mState != START && mState != BALLS)
        return;
    Sound::playSE("se_touch");
    // The player argument is not read, so null will do. A touch during START goes straight to the
    // result and skips the balls.
    ssCallbackGachaBallEnd(nullptr);
}
