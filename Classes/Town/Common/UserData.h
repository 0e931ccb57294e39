#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace kesh {

// The player's town progress. Holds nothing itself: every call reads or writes the settings
// store under the town's keys (or, for coins, the main game's player database).
class UserData : public engine::Node {
public:
    // Made on first use and kept for the process; null (logged) when it cannot be made.
    static UserData* getInstance();

    ~UserData() override;
    bool init() override;

    // Settings "init": whether the town's save data were ever set up.
    bool didInitData();
    // A new town starts with 100 wood.
    void initData();

    virtual int getRank() const;
    // The main game's coins (user_parameter row 1); 0 without a row.
    virtual int getCoin();
    // Moves the main game's coins by the difference to total (see Common::changeCoin).
    virtual void setCoin(int total);
    // A town action that costs coins, landed whole: `write` saves the action's settings, which
    // reach the file in one flush together with a note of the charge; the charge then lands in
    // the database with the note's number as its receipt. A kill between the two leaves a note
    // without a receipt, and the next start takes the charge (see init). A price of 0 only saves;
    // a negative one is a credit (see commitCredited).
    // False (logged) when nothing was saved because the receipt could not be read.
    // `diamonds` above 0 are paid in the same transaction as the coins (a mission's reward).
    bool commitCharged(int price, const std::function<void()>& write, int diamonds = 0);
    // A town action that pays coins, landed like a charge: the add saturates and counts towards
    // the coin mission, both in the receipt's transaction, so it is paid once and never lost.
    bool commitCredited(int amount, const std::function<void()>& write, int diamonds = 0);
    // Takes the charge of a note that has no receipt yet; nothing when there is none.
    void settlePendingCharge();
    virtual int getWood();
    virtual void setWood(int wood);

    bool isBoughtBuilding(int id);
    // Bought at level 1, its cycle starting now.
    void setBoughtBuilding(int id);
    engine::ValueVector getAllBoughtBuildings();
    // A stored 0 (or nothing) is level 1, written back.
    int getLevelForBuilding(int id);
    void setLevelForBuilding(int id, int level);
    long getTimeForBuilding(int id);
    void setTimeForBuilding(int id, long seconds);
    bool didBuildingCheck(int id);
    void setBuildingChecked(int id);

    int getNumberOfMaterial(const std::string& id);
    void setNumberForMaterial(const std::string& id, int count);
    bool hasMaterialBeenGot(const std::string& id);
    void setMaterialGot(const std::string& id);
    int getNumberOfItem(const std::string& id);
    void setNumberForItem(const std::string& id, int count);
    bool hasItemBeenMade(const std::string& id);
    void setItemMade(const std::string& id);
    // The count of an item or a material, by the id's kind.
    int getNumberOf(const std::string& id);
    void setNumberFor(const std::string& id, int count);
    // [id, count] pairs of what is owned (count above 0), in the data's order.
    engine::ValueVector getMaterials();
    engine::ValueVector getItems();

    int getCatNumber() const;
    // Mission rows open now: rank reached, prerequisite cleared, not cleared yet.
    engine::ValueVector getMissions();
    // Mission 0 (none) always counts as cleared.
    bool didMissionClear(int id) const;
    void setMissionClear(int id);
    bool hasMissionDiscover(int id);
    void setMissionDiscover(int id);
    bool didMissionCheck(int id);
    void setMissionChecked(int id);

    bool didHelpShow(const std::string& page);
    void setHelpShowed(const std::string& page);
    int getShowedReviewPopTimes();
    void setShowedReviewPopTimes(int times);

private:
    UserData() = default;
    static UserData* sInstance;
};

} // namespace kesh
