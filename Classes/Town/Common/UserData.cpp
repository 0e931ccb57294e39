/*
 * Keeps the player's town progress, most of it as UD settings under keys built from ids, while the
 * coin balance is read from the database. A paid action touches both stores, so commitCharged
 * first saves the action with a numbered note in the settings, and takeCharge then moves the coins
 * and records that number as the receipt. A note numbered above the receipt is a payment still
 * due, which settlePendingCharge takes at start or before the next charge. Cats, rank and open
 * missions are not stored but worked out from the saved flags and GameData's tables.
 */
#include "Town/Common/UserData.h"

#include "Common.h"
#include "TextFormat.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "UD.h"
#include "WXSqlite.h"
#include "Wallet.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kesh {
namespace {

// The town's keys: a printf pattern with a building, mission, item or page id.
std::string key(const char* pattern, const TextFormat::Arg& id)
{
    return TextFormat::format(pattern, { id });
}

// [id, count] of every row of `rows` whose count is above 0.
engine::ValueVector owned(const engine::ValueVector& rows, const char* pattern)
{
    engine::ValueVector list;
    for (const auto& value : rows) {
        std::string id = Row::getString(value.asValueMap(), "id");
        int count = UD::loadInt(key(pattern, id).c_str());
        if (count > 0)
            list.emplace_back(engine::ValueVector { engine::Value(id), engine::Value(count) });
    }
    return list;
}

// The settings note of the last charged action, and the database's receipt of the last one taken.
const char* const kNoteNumber = "town_charge_number";
const char* const kNotePrice = "town_charge_price";
// Diamonds the noted action pays besides its coins (a mission's reward); absent in older notes.
const char* const kNoteDiamonds = "town_charge_diamond";
const char* const kReceiptTable
    = "CREATE TABLE IF NOT EXISTS town_charge (id INTEGER PRIMARY KEY, number INTEGER NOT NULL)";

WXSqlite::Statement runs(std::string sql)
{
    return { std::move(sql), WXSqlite::Statement::Check::Runs };
}

bool makeReceiptTable()
{
    // Row 1 must exist for receipt to read and for takeCharge to update. INSERT OR IGNORE adds it
    // once with number 0 and leaves a later number alone.
    return WXSqlite::getInstance()->runInTransaction(
        "town_charge", { runs(kReceiptTable), runs("INSERT OR IGNORE INTO town_charge (id, number) VALUES (1, 0)") });
}

// The number of the last charge taken; -1 when it cannot be read.
int receipt()
{
    auto rows = WXSqlite::getInstance()->selectData("number", "town_charge", "id = 1");
    // A fresh table gives 0, so the first charge is number 1; -1 stays apart as the sign of
    // failure.
    return rows.empty() || !rows[0].count("number") ? -1 : rows[0]["number"];
}

// The charge (a credit when negative), the diamonds paid with it and its receipt in one
// transaction; a charge whose receipt is there already changes nothing.
bool takeCharge(int number, int price, int diamonds)
{
    const std::string n = std::to_string(number);
    // Guards each balance update: with receipt 6, charge 7 passes, while a repeat of 7 finds 7 < 7
    // false and touches no row.
    const std::string open = " AND (SELECT number FROM town_charge WHERE id = 1) < " + n;
    std::vector<WXSqlite::Statement> statements
        = { runs(kReceiptTable), runs("INSERT OR IGNORE INTO town_charge (id, number) VALUES (1, 0)"),
              runs("UPDATE user_parameter SET " + Wallet::sqlSubtract("coin", price) + " WHERE id = 1" + open) };
    // Coins earned count towards the coin mission, as every other coin grant does.
    if (price < 0)
        statements.push_back(
            runs("UPDATE mission SET " + Wallet::sqlSubtract("progress", price) + " WHERE id = 2" + open));
    if (diamonds > 0)
        statements.push_back(
            runs("UPDATE user_parameter SET " + Wallet::sqlAdd("diamond", diamonds) + " WHERE id = 1" + open));
    // Must come last: the updates above test the old number, and raising it first would shut them
    // out.
    statements.push_back(runs("UPDATE town_charge SET number = " + n + " WHERE id = 1 AND number < " + n));
    return WXSqlite::getInstance()->runInTransaction("town_charge", statements);
}

} // namespace

UserData* UserData::sInstance = nullptr;

UserData* UserData::getInstance()
{
    if (!sInstance) {
        auto* made = new UserData();
        if (!made->init()) {
            engine::log("ERROR: Could not init UserData");
            delete made;
            return nullptr;
        }
        sInstance = made;
    }
    return sInstance;
}

UserData::~UserData() = default;

bool UserData::init()
{
    if (!Node::init())
        return false;
    // Made at launch: an action that a kill cut short is paid before anything shows a balance.
    settlePendingCharge();
    return true;
}

// A price above 0 takes coins, one below 0 gives them. False means write was not run; true means
// it was, even if the payment itself is still due.
bool UserData::commitCharged(int price, const std::function<void()>& write, int diamonds)
{
    diamonds = std::max(diamonds, 0);
    // With nothing to pay, write runs without a note or a receipt.
    if (price == 0 && diamonds == 0) {
        UD::Batch together;
        write();
        return true;
    }
    // A note still open would be overwritten by this one's number.
    settlePendingCharge();
    const int last = makeReceiptTable() ? receipt() : -1;
    // Checked before write runs: without a readable receipt this charge cannot be given a number
    // above the last one.
    if (last < 0) {
        engine::log("UserData: the charge's receipt cannot be read; the action is not saved");
        return false;
    }
    const int number = last + 1;
    {
        UD::Batch together;
        write();
        // Settings get the balance as it will be: 500 coins at a price of 120 save 380, while the
        // database holds 500 until takeCharge.
        UD::saveInt("coin", Wallet::subtract(getCoin(), price));
        UD::saveInt(kNotePrice, price);
        UD::saveInt(kNoteDiamonds, diamonds);
        UD::saveInt(kNoteNumber, number);
    }
    // On failure the action stands and its note stays open, so the same number can be taken later
    // without paying twice.
    if (!takeCharge(number, price, diamonds))
        engine::log("UserData: charge %d of %d coins not taken; the next start takes it", number, price);
    // The header shows the balance as it now is.
    Common::getInstance()->changeCoin(false, 0);
    return true;
}

bool UserData::commitCredited(int amount, const std::function<void()>& write, int diamonds)
{
    if (amount < 0) {
        engine::log("UserData: a credit of %d coins is refused; the action is not saved", amount);
        return false;
    }
    // A credit is a charge below zero: 50 coins become a price of -50. As amount is not negative
    // here, the change of sign cannot overflow.
    return commitCharged(-amount, write, diamonds);
}

void UserData::settlePendingCharge()
{
    const int number = UD::loadInt(kNoteNumber);
    if (number <= 0)
        return;
    const int last = makeReceiptTable() ? receipt() : -1;
    // With note 8, receipt 7 means still due and receipt 8 means paid. An unreadable receipt
    // leaves the note for another try.
    if (last < 0 || last >= number)
        return;
    const int price = UD::loadInt(kNotePrice);
    const int diamonds = UD::loadInt(kNoteDiamonds);
    engine::log("UserData: charge %d of %d coins was cut short; taken now", number, price);
    if (price != 0 || diamonds > 0)
        takeCharge(number, price, diamonds);
}

bool UserData::didInitData()
{
    return UD::loadBool("init");
}

void UserData::initData()
{
    // Wood is saved ahead of the flag, so a stop in between leaves the flag unset. Running again
    // sets 100 and does not add to it.
    setWood(100);
    UD::saveBool("init", true);
}

int UserData::getCoin()
{
    auto rows = WXSqlite::getInstance()->selectData("coin, diamond", "user_parameter", "id = 1");
    if (rows.empty() || !rows[0].count("coin"))
        return 0;
    return rows[0]["coin"];
}

void UserData::setCoin(int total)
{
    UD::saveInt("coin", total);
    // Measured against the database balance, not the value just saved: with 500 there and a total
    // of 450, changeCoin gets false and 50.
    int difference = total - getCoin();
    Common::getInstance()->changeCoin(difference > 0, std::abs(difference));
}

int UserData::getWood()
{
    return UD::loadInt("wood");
}
void UserData::setWood(int wood)
{
    UD::saveInt("wood", wood);
}

bool UserData::isBoughtBuilding(int id)
{
    return UD::loadBool(key("building_%d_bought", id).c_str());
}

// Starts the building at level 1 with the present time. Calling it for one already bought resets
// both.
void UserData::setBoughtBuilding(int id)
{
    UD::saveBool(key("building_%d_bought", id).c_str(), true);
    setLevelForBuilding(id, 1);
    setTimeForBuilding(id, static_cast<long>(engine::currentTime()));
}

engine::ValueVector UserData::getAllBoughtBuildings()
{
    engine::ValueVector bought;
    auto* data = GameData::getInstance();
    if (!data)
        return bought;
    for (const auto& value : data->getBuildings()) {
        if (isBoughtBuilding(Row::getInt(value.asValueMap(), "id")))
            bought.push_back(value);
    }
    return bought;
}

int UserData::getLevelForBuilding(int id)
{
    int level = UD::loadInt(key("building_%d_level", id).c_str());
    // This getter writes: a level that reads as 0 becomes 1 and is stored, even for a building not
    // bought.
    if (level == 0) {
        level = 1;
        setLevelForBuilding(id, level);
    }
    return level;
}

void UserData::setLevelForBuilding(int id, int level)
{
    UD::saveInt(key("building_%d_level", id).c_str(), level);
}

long UserData::getTimeForBuilding(int id)
{
    std::string text = UD::loadString(key("building_%d_time", id).c_str());
    // Kept as text and read through a double, which holds whole seconds exactly; text without a
    // number gives 0.
    return static_cast<long>(std::strtod(text.c_str(), nullptr));
}

void UserData::setTimeForBuilding(int id, long seconds)
{
    UD::saveString(key("building_%d_time", id).c_str(), std::to_string(seconds));
}

bool UserData::didBuildingCheck(int id)
{
    // True from the second setBuildingChecked on, since that method counts its calls.
    return UD::loadInt(key("building_%d_check", id).c_str()) >= 2;
}

void UserData::setBuildingChecked(int id)
{
    std::string k = key("building_%d_check", id);
    UD::saveInt(k.c_str(), UD::loadInt(k.c_str()) + 1);
}

int UserData::getNumberOfMaterial(const std::string& id)
{
    return UD::loadInt(key("material_%s_number", id).c_str());
}

void UserData::setNumberForMaterial(const std::string& id, int count)
{
    UD::saveInt(key("material_%s_number", id).c_str(), count);
    // The got mark is set by the first count of 1 or more and stays when the count falls back to
    // 0. setNumberForItem has no such step; setItemMade is separate.
    if (count >= 1 && !hasMaterialBeenGot(id))
        setMaterialGot(id);
}

bool UserData::hasMaterialBeenGot(const std::string& id)
{
    return UD::loadBool(key("got_material_%s", id).c_str());
}
void UserData::setMaterialGot(const std::string& id)
{
    UD::saveBool(key("got_material_%s", id).c_str(), true);
}
int UserData::getNumberOfItem(const std::string& id)
{
    return UD::loadInt(key("item_%s_number", id).c_str());
}
void UserData::setNumberForItem(const std::string& id, int count)
{
    UD::saveInt(key("item_%s_number", id).c_str(), count);
}
bool UserData::hasItemBeenMade(const std::string& id)
{
    return UD::loadBool(key("made_item_%s", id).c_str());
}
void UserData::setItemMade(const std::string& id)
{
    UD::saveBool(key("made_item_%s", id).c_str(), true);
}

engine::ValueVector UserData::getMaterials()
{
    auto* data = GameData::getInstance();
    return data ? owned(data->getMaterials(), "material_%s_number") : engine::ValueVector {};
}

engine::ValueVector UserData::getItems()
{
    auto* data = GameData::getInstance();
    return data ? owned(data->getItems(), "item_%s_number") : engine::ValueVector {};
}

int UserData::getCatNumber() const
{
    auto* data = GameData::getInstance();
    if (!data)
        return 0;
    // The methods called below are not const, and getLevelForBuilding may even save a missing
    // level.
    auto* self = const_cast<UserData*>(this);
    int cats = 0;
    for (const auto& value : self->getAllBoughtBuildings()) {
        int id = Row::getInt(value.asValueMap(), "id");
        int level = self->getLevelForBuilding(id);
        for (const auto& row : data->getBuilding(id)) {
            // Cats of the levels reached add up: rows giving 2, 1, 3 and 5 at levels 1 to 4 make 6
            // cats at level 3.
            if (Row::getInt(row.asValueMap(), "level") <= level)
                cats += Row::getInt(row.asValueMap(), "plus_cat_number");
        }
    }
    return cats;
}

int UserData::getRank() const
{
    auto* data = GameData::getInstance();
    if (!data)
        return 0;
    int cats = getCatNumber();
    int rank = 0;
    for (const auto& value : data->getRanks()) {
        // The last row that fits wins, so ranks must be in ascending order. With numbers 0, 10 and
        // 30 for ranks 1 to 3, 12 cats give rank 2.
        if (cats >= Row::getInt(value.asValueMap(), "number"))
            rank = Row::getInt(value.asValueMap(), "rank");
    }
    return rank;
}

engine::ValueVector UserData::getMissions()
{
    engine::ValueVector open;
    auto* data = GameData::getInstance();
    if (!data)
        return open;
    // Worked out once before the loop, as getRank goes through the bought buildings and their
    // levels on each call.
    int rank = getRank();
    for (const auto& value : data->getMissions()) {
        const auto& row = value.asValueMap();
        if (rank >= Row::getInt(row, "need_rank") && didMissionClear(Row::getInt(row, "need_clear_mission"))
            && !didMissionClear(Row::getInt(row, "id")))
            open.push_back(value);
    }
    return open;
}

bool UserData::didMissionClear(int id) const
{
    // Id 0 counts as cleared, so a mission whose need_clear_mission is 0 waits for no other.
    return id == 0 || UD::loadBool(key("mission_%d_clear", id).c_str());
}

void UserData::setMissionClear(int id)
{
    // Takes the mission out of getMissions and can let in those that require it.
    UD::saveBool(key("mission_%d_clear", id).c_str(), true);
}
bool UserData::hasMissionDiscover(int id)
{
    return UD::loadBool(key("mission_%d_discover", id).c_str());
}
void UserData::setMissionDiscover(int id)
{
    UD::saveBool(key("mission_%d_discover", id).c_str(), true);
}
bool UserData::didMissionCheck(int id)
{
    return UD::loadBool(key("mission_%d_check", id).c_str());
}
void UserData::setMissionChecked(int id)
{
    UD::saveBool(key("mission_%d_check", id).c_str(), true);
}
bool UserData::didHelpShow(const std::string& page)
{
    return UD::loadBool(key("help_%s", page).c_str());
}
void UserData::setHelpShowed(const std::string& page)
{
    UD::saveBool(key("help_%s", page).c_str(), true);
}
int UserData::getShowedReviewPopTimes()
{
    return UD::loadInt("review");
}
void UserData::setShowedReviewPopTimes(int times)
{
    UD::saveInt("review", times);
}

int UserData::getNumberOf(const std::string& id)
{
    return GameData::isItemId(id) ? getNumberOfItem(id) : getNumberOfMaterial(id);
}

void UserData::setNumberFor(const std::string& id, int count)
{
    // The material branch can also set the got mark, which the item branch never does.
    if (GameData::isItemId(id))
        setNumberForItem(id, count);
    else
        setNumberForMaterial(id, count);
}

} // namespace kesh
