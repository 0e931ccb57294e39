#pragma once

#include "Town/TownButtons.h"

#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

class BuildingSprite;
class CharacterSprite;
class MapLayer;
class TouchScrollView;

// The town's main screen: the island map in its pinch-zoom view, the header (rank, cats,
// coins, wood), the footer's menus and the exit bar with the diamonds. It runs the harvest,
// the flying rewards, the level-up, the rank-up banner and the missions with the cats.
// Coins move by differences: every gain or cost is added to the balance read at that moment.
class TownScene : public engine::Layer, public engine::ui::ScrollViewDelegate {
public:
    static engine::Scene* createScene();
    static TownScene* create();
    ~TownScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;
    void scrollViewDidZoom(engine::ui::ScrollView* view) override;

    // The application's background and foreground hooks while the town runs.
    virtual void onEnterBackground();
    virtual void onEnterForeground();

    void updateHeader();
    void updateCoin();
    void updateWood();
    void updateDiamond();
    void updateShopIcon();
    void showRankUp();
    void showBuildingDetail(int buildingId);

    void onBuildingTouched(BuildingSprite* building);
    void onBuildingLevelUp(int buildingId);
    void onLevelUpFinished(int buildingId);
    void onBuildingBought(int buildingId);
    void onMixFinish(int price);
    void onItemSell();

    void onBuildingCollect(BuildingSprite* building);
    void onCharacterTouched(CharacterSprite* cat, engine::Vec2 worldPosition);
    void onSerifFinishBeforeMission(int missionId);
    void onMissionClear(int missionId);
    void onSerifFinishAfterMission(int missionId);
    void showCoinAnimation(int amount, engine::Vec2 from);
    void showWoodAnimation(int amount, engine::Vec2 from);
    void showDiamondAnimation(int amount, engine::Vec2 from);
    void showGotMaterial(const std::string& materialId, engine::Vec2 from);
    engine::Vec2 getRandomPosition(engine::Vec2 around, bool below);
    // Coin and wood icons of a gain: one per 10 (step 10), at most 30 with a larger step.
    static int getIconCount(int amount, int& step);
    void centeringCharacter(CharacterSprite* cat);

    MapLayer* getMapLayer() const { return mMapLayer; }
    TouchScrollView* getScrollView() const { return mScrollView; }
    int getShownCoin() const { return mShownCoin; }
    int getShownWood() const { return mShownWood; }
    int getShownDiamond() const { return mShownDiamond; }

protected:
    TownScene() = default;

private:
    void initScrollView();
    void initHeader();
    void initFooter();
    void fitMapView();
    void showStory(engine::Ref* sender, TownButtons::Phase phase);
    void showItem(engine::Ref* sender, TownButtons::Phase phase);
    void showMix(engine::Ref* sender, TownButtons::Phase phase);
    void showShop(engine::Ref* sender, TownButtons::Phase phase);
    void backTo(engine::Ref* sender, TownButtons::Phase phase);
    // Adds to the coins as they are now (not to mCoin) and reads them back.
    void addCoins(int amount);
    // Icons fly from `from` to `target` one after another; each arrival raises the shown
    // count by `step` up to the total and refreshes its label.
    enum class Reward { COIN, WOOD, DIAMOND };
    void flyRewards(Reward kind, int icons, float spacing, int step, engine::Vec2 from, engine::Vec2 target);
    engine::Vec2 headerTarget(float below) const;
    void setLabel(const std::string& layout, const std::string& label, const std::string& text);

    TouchScrollView* mScrollView = nullptr;
    MapLayer* mMapLayer = nullptr;
    engine::Layer* mEffectLayer = nullptr;
    int32_t mCoin = 0;
    int32_t mWood = 0;
    int32_t mShownCoin = 0;
    int32_t mShownWood = 0;
    int32_t mDiamond = 0;
    int32_t mShownDiamond = 0;
    bool mHelpShowed = false;
    int32_t mRank = 0;
};
