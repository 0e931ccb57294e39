#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include "engine/base/Value.h"

#include <functional>

// A building's next level and what it costs (coins, wood, at most one material and one item);
// the level-up spends them only when everything is there.
class LevelUpLayer : public TouchLayer {
public:
    static LevelUpLayer* create();
    ~LevelUpLayer() override;
    bool init() override;
    void initUi();

    // Fills the popup for the level after the building's saved one.
    void showDetail(int buildingId, const std::function<void(int)>& onDone);
    // {"id", "num"} of the material, then the item, that the level row asks for.
    static engine::ValueVector getNeedItems(const engine::ValueMap& level);
    // Checks every cost, then pays them and raises the level; false changes nothing.
    bool levelUp();
    void levelUpAction(engine::Ref* sender, TownButtons::Phase phase);
    void close(engine::Ref* sender, TownButtons::Phase phase);

private:
    LevelUpLayer() = default;
    void showNeedItem(int slot, const engine::ValueMap& need);
    static int owned(const std::string& id);
    static void setOwned(const std::string& id, int count);

    engine::Node* mLayout = nullptr;
    int mBuildingId = 0;
    std::function<void(int)> mOnDone;
};
