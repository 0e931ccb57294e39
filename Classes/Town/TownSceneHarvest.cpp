// The town scene's harvest, flying rewards, material drops and the missions with the cats.
#include "Town/TownScene.h"

#include "Common.h"
#include "Town/BuildingSprite.h"
#include "Town/CharacterSprite.h"
#include "Town/Common/Audio.h"
#include "Town/Common/CoinSprite.h"
#include "Town/Common/DiamondSprite.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/Common/VisibleUtils.h"
#include "Town/Common/WoodSprite.h"
#include "Town/MapLayer.h"
#include "Town/MissionLayer.h"
#include "Town/MissionSerifLayer.h"
#include "Town/TouchScrollView.h"
#include "Wallet.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"

#include <algorithm>
#include <cmath>

using kesh::Row;

namespace {

// Points per second: seconds() divides a leg's length by it, so a 600 point flight takes 2 seconds
// and icons with a shorter way land sooner.
constexpr float kIconSpeed = 300;
// A harvest shows at most this many icons of a kind; each carries more instead.
constexpr int kMaxIcons = 30;

float seconds(const engine::Vec2& a, const engine::Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) / kIconSpeed;
}

// Scatter, then fly to the target, fade and report the arrival.
engine::Sequence* flight(float wait, const engine::Vec2& from, const engine::Vec2& scatter, const engine::Vec2& target,
    const std::function<void()>& arrived, float fade)
{
    // The wait staggers the icons of one batch, the first move spreads them and the eased second
    // move brings them in. from only sets the duration of the first leg; the move itself begins
    // where the node stands, so the caller has to place the icon.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::DelayTime::create(wait),
        engine::MoveTo::create(seconds(from, scatter), scatter),
        engine::EaseSineIn::create(engine::MoveTo::create(seconds(scatter, target), target)),
    };
    if (fade > 0)
        steps.push_back(engine::FadeOut::create(fade));
    // The arrival is reported before the removal, because removing the icon with cleanup also ends
    // the sequence it is running.
    steps.push_back(engine::CallFunc::create(arrived));
    steps.push_back(engine::RemoveSelf::create(true));
    return engine::Sequence::create(steps);
}

// The material a harvest of this building row brings, drawn by its rate; "" for none.
std::string harvestedMaterial(const engine::ValueMap& row)
{
    // A rate of 30 lets the draws 0 to 29 out of 0 to 99 pass, and a rate of 100 or more passes on
    // each draw. An empty row counts as rate 0 and brings nothing.
    int rate = row.empty() ? 0 : Row::getInt(row, "collecting_material_rate");
    if (rate < 1 || static_cast<int>(engine::arc4random() % 100) >= rate)
        return "";
    auto pieces = kesh::GameData::split(Row::getString(row, "collecting_material"), "+");
    if (pieces.empty())
        return "";
    // Each listed piece has the same chance, so "3+5" gives m_3 or m_5 about half the time each.
    // An id the game data has no entry for is refused below, before anything is stored for it.
    std::string id = "m_" + pieces[engine::arc4random() % pieces.size()];
    auto* data = kesh::GameData::getInstance();
    if (!data || data->getMaterialInfo(id).empty())
        return "";
    return id;
}

} // namespace

void TownScene::addCoins(int amount)
{
    auto* save = kesh::UserData::getInstance();
    save->setCoin(Wallet::add(save->getCoin(), amount));
    // Arriving coins count up to mCoin and stop there, so it has to hold the balance the save
    // really kept.
    mCoin = save->getCoin();
}

// Works out the harvest first, stores it in one commit and only then starts the animations, which
// move the shown counts and not the balances. A building without a data row yields nothing but
// still gets its timer saved.
void TownScene::onBuildingCollect(BuildingSprite* building)
{
    kesh::Audio::getInstance()->playEffect("sound/se_mow.mp3");
    auto* data = kesh::GameData::getInstance();
    auto row = data ? data->getBuildingInfo(building->getBuildingId(), building->getLevel()) : engine::ValueMap {};
    int coins = row.empty() ? 0 : Row::getInt(row, "collecting_coin");
    int wood = row.empty() ? 0 : Row::getInt(row, "collecting_wood");
    const auto& size = building->getContentSize();
    engine::Vec2 start
        = mMapLayer->getWorldPosition(building->getBuildingId()) + engine::Vec2(size.width / 4, -size.height / 2);
    building->setCollectable(false, true);
    auto* save = kesh::UserData::getInstance();
    // Drawn once, outside the commit, so that the material stored is also the one that flies.
    const std::string material = harvestedMaterial(row);
    // The new cycle, the wood, the material and the coins land together: a harvest is paid
    // once, never lost.
    if (!save->commitCredited(std::max(coins, 0), [&] {
            building->saveTimer();
            // The balance is read inside the commit, so the gain is added to what the save holds
            // at that moment.
            if (wood >= 1)
                save->setWood(Wallet::add(save->getWood(), wood));
            if (!material.empty())
                save->setNumberForMaterial(material, save->getNumberOfMaterial(material) + 1);
        }))
        return;
    if (coins >= 1) {
        // Set before the icons fly: each arrival is capped at mCoin, and the old value would keep
        // the label from showing the gain.
        mCoin = save->getCoin();
        showCoinAnimation(coins, start);
    }
    if (wood >= 1) {
        mWood = save->getWood();
        showWoodAnimation(wood, start);
    }
    if (!material.empty())
        showGotMaterial(material, start);
}

engine::Vec2 TownScene::headerTarget(float below) const
{
    auto* header = getChildByName("Header");
    auto* frame = header ? CSUtils::getSprite(header, "HeaderCoinBGSprite") : nullptr;
    if (!frame)
        return kesh::VisibleUtils::getPositionCenter();
    // Adds the header's position to the frame's, then goes left by the frame's width less 30 and
    // down by below. Coins pass 40 and wood 80, so wood lands 40 points under the coins. Without
    // the header or the frame the icons go to the screen's centre.
    return engine::Vec2(frame->getPositionX() + (header->getPositionX() - frame->getContentSize().width + 30),
        frame->getPositionY() + (header->getPositionY() - below));
}

void TownScene::flyRewards(Reward kind, int icons, float spacing, int step, engine::Vec2 from, engine::Vec2 target)
{
    for (int i = 0; i < icons; ++i) {
        engine::Sprite* icon = kind == Reward::COIN ? static_cast<engine::Sprite*>(CoinSprite::create())
            : kind == Reward::WOOD                  ? static_cast<engine::Sprite*>(WoodSprite::create())
                                                    : static_cast<engine::Sprite*>(DiamondSprite::create());
        // A sprite that cannot be made only costs its own icon and its step of the count-up; the
        // totals do not depend on it.
        if (!icon)
            continue;
        icon->setScale(0.24f);
        icon->setPosition(from);
        mEffectLayer->addChild(icon);
        engine::Vec2 scatter = getRandomPosition(from, false);
        auto arrived = [this, kind, step] {
            if (kind == Reward::COIN) {
                // The cap absorbs the rounding up of the icon count. A gain of 25 on 100 flies
                // three icons of 10, and the label reads 110, 120 and then 125 instead of 130.
                mShownCoin = std::min(Wallet::add(mShownCoin, step), mCoin);
                updateCoin();
            } else if (kind == Reward::WOOD) {
                mShownWood = std::min(Wallet::add(mShownWood, step), mWood);
                updateWood();
            } else {
                mShownDiamond = std::min(Wallet::add(mShownDiamond, step), mDiamond);
                updateDiamond();
            }
            kesh::Audio::getInstance()->playEffect("sound/SE_coin.mp3");
        };
        icon->runAction(flight(static_cast<float>(i) * spacing, from, scatter, target, arrived, 0.05f));
    }
}

int TownScene::getIconCount(int amount, int& step)
{
    // 25 gives 3 icons of 10, and 299 gives 30 icons of 10. From 300 on the icons stay at 30 and
    // the step grows: 1000 gives 1000 / 30 + 1 = 34, together 1020. Icons times step always
    // exceeds a positive amount, so the count-up reaches the total.
    step = 10;
    int icons = amount / 10 + 1;
    if (icons > kMaxIcons) {
        icons = kMaxIcons;
        step = amount / kMaxIcons + 1;
    }
    return icons;
}

void TownScene::showCoinAnimation(int amount, engine::Vec2 from)
{
    int step = 0;
    int icons = getIconCount(amount, step);
    // A larger step also means a quicker stream: step 10 starts an icon every 0.1 seconds, step 34
    // about every 0.03, so 30 icons leave within a second.
    flyRewards(Reward::COIN, icons, 1.f / static_cast<float>(step), step, from, headerTarget(40));
}

void TownScene::showWoodAnimation(int amount, engine::Vec2 from)
{
    int step = 0;
    int icons = getIconCount(amount, step);
    flyRewards(Reward::WOOD, icons, 1.f / static_cast<float>(step), step, from, headerTarget(80));
}

void TownScene::showDiamondAnimation(int amount, engine::Vec2 from)
{
    // Also keeps the spacing below from dividing by zero.
    if (amount <= 0)
        return;
    auto* bar = getChildByName("BackTo");
    engine::Vec2 target = (bar ? bar->getPosition() : engine::Vec2()) + engine::Vec2(500, 50);
    // One icon flies per diamond, and all leave within a second: 5 diamonds start 0.2 seconds
    // apart. The step is the whole amount, so the first arrival already brings the label to the
    // total and the cap holds it there.
    flyRewards(Reward::DIAMOND, amount, 1.f / static_cast<float>(amount), amount, from, target);
}

// Animation only: the harvest has already stored the material when it calls this, so returning
// early for an unknown id loses nothing.
void TownScene::showGotMaterial(const std::string& materialId, engine::Vec2 from)
{
    auto* data = kesh::GameData::getInstance();
    auto info = data ? data->getMaterialInfo(materialId) : engine::ValueMap {};
    if (info.empty())
        return;
    auto* icon = engine::Sprite::create("material/" + Row::getString(info, "image_name") + ".png");
    icon->setScale(0.3f);
    icon->setPosition(kesh::VisibleUtils::getPositionCenter());
    addChild(icon, 1);
    auto* footer = getChildByName("Footer");
    auto* button = footer ? CSUtils::getButton(footer, "ItemButton") : nullptr;
    engine::Vec2 target = kesh::VisibleUtils::getPositionCenter();
    if (button) {
        const auto& size = button->getContentSize();
        target = button->getPosition() + engine::Vec2(size.width / 2, size.height / 2 + 100);
    }
    engine::Vec2 scatter = getRandomPosition(from, true);
    // A random wait of 0 to 0.18 seconds, in steps of 0.02.
    float wait = static_cast<float>(engine::arc4random() % 10) / 50;
    icon->runAction(flight(
        wait, from, scatter, target, [] { kesh::Audio::getInstance()->playEffect("sound/se_item_in.mp3"); }, 0));
}

engine::Vec2 TownScene::getRandomPosition(engine::Vec2 around, bool below)
{
    // Sideways the offset is up to 99 or 199 points either way. Vertically it goes one way only:
    // down by up to 99 when below is set, otherwise up by up to 199.
    uint32_t range = below ? 100 : 200;
    float dx = static_cast<float>(engine::arc4random() % range);
    if (engine::arc4random() & 1)
        dx = -dx;
    float dy = static_cast<float>(engine::arc4random() % range);
    if (below)
        dy = -dy;
    return engine::Vec2(around.x + dx, around.y + dy);
}

// Starts the mission's chain, each step handing the mission id to the next by callback: opening
// speech, onSerifFinishBeforeMission(), the popup, onMissionClear(), closing speech,
// onSerifFinishAfterMission(). A mission id below 1 means there is nothing to ask of this cat.
void TownScene::onCharacterTouched(CharacterSprite* cat, engine::Vec2 worldPosition)
{
    int mission = cat->getMissionId();
    if (mission < 1)
        return;
    auto* data = kesh::GameData::getInstance();
    auto pages = data ? data->getMissionSerifBefore(mission) : engine::ValueVector {};
    if (pages.empty()) {
        engine::log("serif is null");
        return;
    }
    centeringCharacter(cat);
    auto* speech = MissionSerifLayer::create();
    speech->setMissionId(mission);
    speech->setCallback([this](int m) { onSerifFinishBeforeMission(m); });
    // Recorded as soon as the speech starts, so it stands even if the popup never opens.
    kesh::UserData::getInstance()->setMissionDiscover(mission);
    addChild(speech);
    speech->showSerif(worldPosition, pages);
}

void TownScene::onSerifFinishBeforeMission(int missionId)
{
    auto* popup = MissionLayer::create();
    if (!popup) {
        // The cat has spoken; the town stays as it was and the cat can be asked again.
        engine::log("mission %d: its popup could not be made", missionId);
        return;
    }
    // onMissionClear() finds the popup by this name to take it down.
    popup->setName("MissionLayer");
    addChild(popup, 5);
    popup->showMission(missionId);
    popup->setCallback([this](int m) { onMissionClear(m); });
}

// The needed items are spent by now, so the mission is paid and cleared whatever happens.
void TownScene::onMissionClear(int missionId)
{
    if (auto* popup = getChildByName("MissionLayer"))
        popup->removeFromParentAndCleanup(true);
    auto* data = kesh::GameData::getInstance();
    auto pages = data ? data->getMissionSerifAfter(missionId) : engine::ValueVector {};
    CharacterSprite* cat = mMapLayer->findChara(missionId);
    // The closing speech needs both its text and its cat. Lacking either, the reward step is
    // called directly instead of through the speech's callback.
    if (pages.empty() || !cat) {
        engine::log(pages.empty() ? "after serif is null" : "mission %d: its cat is gone", missionId);
        engine::log("mission %d: the reward flies from the centre of the screen", missionId);
        if (cat)
            mMapLayer->removeMark(cat->getCid());
        onSerifFinishAfterMission(missionId);
        return;
    }
    int cid = cat->getCid();
    mMapLayer->removeMark(cid);
    char frame[64];
    // Cat 3 changes to special_chara3_2.png. The longest int still fits the buffer with room to
    // spare.
    std::snprintf(frame, sizeof frame, "special_chara%d_2.png", cid);
    cat->setSpriteFrame(frame);
    centeringCharacter(cat);
    auto* speech = MissionSerifLayer::create();
    speech->setMissionId(missionId);
    speech->setCallback([this](int m) { onSerifFinishAfterMission(m); });
    addChild(speech);
    speech->showSerif(mMapLayer->findCharaPosition(missionId), pages);
}

void TownScene::onSerifFinishAfterMission(int missionId)
{
    auto* data = kesh::GameData::getInstance();
    auto row = data ? data->getMissionInfo(missionId) : engine::ValueMap {};
    // A mission without a data row pays nothing but is still marked as cleared below. Negative
    // rewards are treated as zero.
    int coins = row.empty() ? 0 : Row::getInt(row, "reward_coin");
    int wood = row.empty() ? 0 : Row::getInt(row, "reward_wood");
    int diamonds = row.empty() ? 0 : Row::getInt(row, "reward_diamond");
    // The cat's place, or the centre of the screen when it is gone.
    engine::Vec2 from = mMapLayer->findChara(missionId) ? mMapLayer->findCharaPosition(missionId)
                                                        : kesh::VisibleUtils::getPositionCenter();
    auto* save = kesh::UserData::getInstance();
    // The coins, the wood, the diamonds and the mission's clear mark land together: a reward is
    // paid once, never lost, never paid again for a mission still open.
    if (!save->commitCredited(std::max(coins, 0), [&] {
            if (wood > 0)
                save->setWood(Wallet::add(save->getWood(), wood));
            save->setMissionClear(missionId);
        }, std::max(diamonds, 0)))
        return;
    if (coins > 0) {
        mCoin = save->getCoin();
        showCoinAnimation(coins, from);
    }
    if (wood > 0) {
        mWood = save->getWood();
        showWoodAnimation(wood, from);
    }
    if (diamonds > 0) {
        Common::getInstance()->changeDiamond(true, 0);
        auto rows = WXSqlite::getInstance()->selectData("coin, diamond", "user_parameter", "id = 1");
        // The label's cap is the stored balance read back from the database; only when that row or
        // column is absent is the reward added to the last known value.
        mDiamond = rows.empty() || !rows[0].count("diamond") ? Wallet::add(mDiamond, diamonds) : rows[0]["diamond"];
        showDiamondAnimation(diamonds, from);
    }
    updateHeader();
    // Comes after the commit, so the map's missions are refreshed with the clear mark already set.
    mMapLayer->updateMissions();
}

void TownScene::centeringCharacter(CharacterSprite* cat)
{
    float zoom = mScrollView->getZoomScale();
    engine::Vec2 centre = kesh::VisibleUtils::getPositionCenter();
    const auto& at = cat->getPosition();
    // Just below the middle of the screen, wherever the view's strip begins.
    auto target = mScrollView->convertToNodeSpace(engine::Vec2(centre.x, centre.y - 50));
    // The offset puts the cat's zoomed position on the target. At zoom 1.5, a cat at (400, 300)
    // and a target of (320, 430) give (320 - 600, 430 - 450) = (-280, -20).
    mScrollView->setContentOffset(engine::Vec2(target.x - at.x * zoom, target.y - at.y * zoom), true);
}
