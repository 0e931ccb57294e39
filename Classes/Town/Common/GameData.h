#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace kesh {

// The town's read-only data: every property list of <writable>/resource/town/data, read once
// on the first getInstance() and kept for the process. Lookups copy; a miss is an empty map
// or list, which callers test for.
class GameData : public engine::Node {
public:
    static constexpr int BUILDING_COUNT = 107;
    static constexpr int MISSION_COUNT = 31;

    // Null (logged) when it cannot be made; the next call tries again.
    static GameData* getInstance();
    ~GameData() override;
    bool init() override;

    virtual engine::ValueVector getRanks() const;
    virtual engine::ValueVector getBuildings() const;
    virtual engine::ValueVector getItems() const;
    virtual engine::ValueVector getMaterials() const;
    virtual engine::ValueVector getMix() const;
    virtual engine::ValueVector getCharacters() const;
    virtual engine::ValueVector getMissions() const;
    virtual engine::ValueVector getAnimations() const;

    // The level rows of building id (1 to 107).
    engine::ValueVector getBuilding(int id) const;
    engine::ValueMap getBuildingInfo(int id, int level) const;
    engine::ValueMap getBuildingFromAll(int id) const;
    int getBuildingType(int id) const;
    engine::ValueMap getMixInfo(int id) const;
    engine::ValueMap getItemInfo(const std::string& id) const;
    engine::ValueMap getMaterialInfo(const std::string& id) const;
    engine::ValueMap getMissionInfo(int id) const;
    engine::ValueMap getAnimationInfo(int id) const;
    engine::ValueVector getMissionSerifBefore(int id) const;
    engine::ValueVector getMissionSerifAfter(int id) const;
    // Cats still missing for the next rank; 0 at the top.
    int getNeedCatsNumber(int cats) const;

    // "10/5分": the coins of a level per cycle, the cycle in seconds below a minute, else in
    // minutes rounded up.
    static std::string getBuildingCoinParTime(const engine::ValueMap& level);
    // Every piece between the delimiters, the last one even when empty.
    // Item ids begin with "i"; every other id is a material's.
    static bool isItemId(const std::string& id) { return !id.empty() && id[0] == 'i'; }
    // The record of an item or material id.
    engine::ValueMap getThingInfo(const std::string& id) const
    {
        return isItemId(id) ? getItemInfo(id) : getMaterialInfo(id);
    }
    // "item/<image>.png" or "material/<image>.png", by the id's kind.
    static std::string picturePath(const std::string& id, const std::string& image)
    {
        return (isItemId(id) ? "item/" : "material/") + image + ".png";
    }
    static std::vector<std::string> split(std::string text, const std::string& delimiter);

    float getScreenRatio() const;
    bool getIsiPhone4S() const { return false; }
    bool getIsSmallScreen() const;
    bool getIsShortScreen() const { return false; }
    bool getIsBigScreen() const;

private:
    GameData() = default;
    static engine::ValueMap findById(const engine::ValueVector& list, int id);
    static engine::ValueMap findByTextId(const engine::ValueVector& list, const std::string& id);
    static engine::ValueVector entry(const engine::ValueVector& lists, int id, int count);

    static GameData* sInstance;
    engine::ValueVector mRanks, mBuildings, mItems, mMaterials, mMix, mCharacters, mMissions, mAnimations;
    engine::ValueVector mBuildingLevels, mSerifBefore, mSerifAfter;
};

} // namespace kesh
