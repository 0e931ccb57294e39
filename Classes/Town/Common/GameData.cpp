/*
 * Reads the town's property lists into memory and answers lookups by id, level and number of cats.
 * init fills the lists once; lookups by id then scan a table from the top, so the first matching
 * row wins, while the per-building and per-mission lists are reached by position through entry.
 * Fields of a row are read through Row, which logs absent keys.
 */
#include "Town/Common/GameData.h"

#include "Town/Common/Row.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <cstdio>

namespace kesh {
namespace {

std::string townFolder()
{
    return engine::FileUtils::getInstance()->getWritablePath() + "resource/" + "town";
}

engine::ValueVector readList(const std::string& path)
{
    return engine::FileUtils::getInstance()->getValueVectorFromFile(path);
}

std::string format(const char* pattern, const std::string& folder, int n = 0)
{
    // Paths are cut at 511 characters. Patterns without %d leave n unread, which printf allows.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, folder.c_str(), n);
    return buffer;
}

} // namespace

GameData* GameData::sInstance = nullptr;

GameData* GameData::getInstance()
{
    if (!sInstance) {
        auto* made = new GameData();
        if (!made->init()) {
            engine::log("ERROR: Could not init GameData");
            delete made;
            return nullptr;
        }
        // Stored only once init has succeeded, so an object that failed is never handed out.
        sInstance = made;
    }
    return sInstance;
}

GameData::~GameData() = default;

bool GameData::init()
{
    if (!Node::init())
        return false;
    const std::string base = townFolder();
    mRanks = readList(format("%s/data/rank.plist", base));
    mBuildings = readList(format("%s/data/building_all.plist", base));
    mItems = readList(format("%s/data/items.plist", base));
    mMaterials = readList(format("%s/data/materials.plist", base));
    mMix = readList(format("%s/data/mix.plist", base));
    mCharacters = readList(format("%s/data/characters.plist", base));
    mMissions = readList(format("%s/data/missions.plist", base));
    mAnimations = readList(format("%s/data/animations.plist", base));
    // Missing files still take their place, so entry n - 1 always belongs to number n.
    for (int n = 1; n <= BUILDING_COUNT; ++n)
        mBuildingLevels.emplace_back(readList(format("%s/data/building%d.plist", base, n)));
    for (int n = 1; n <= MISSION_COUNT; ++n)
        mSerifBefore.emplace_back(readList(format("%s/data/mission%d_serif_before.plist", base, n)));
    for (int n = 1; n <= MISSION_COUNT; ++n)
        mSerifAfter.emplace_back(readList(format("%s/data/mission%d_serif_after.plist", base, n)));
    return true;
}

engine::ValueVector GameData::getRanks() const
{
    return mRanks;
}
engine::ValueVector GameData::getBuildings() const
{
    return mBuildings;
}
engine::ValueVector GameData::getItems() const
{
    return mItems;
}
engine::ValueVector GameData::getMaterials() const
{
    return mMaterials;
}
engine::ValueVector GameData::getMix() const
{
    return mMix;
}
engine::ValueVector GameData::getCharacters() const
{
    return mCharacters;
}
engine::ValueVector GameData::getMissions() const
{
    return mMissions;
}
engine::ValueVector GameData::getAnimations() const
{
    return mAnimations;
}

engine::ValueMap GameData::findById(const engine::ValueVector& list, int id)
{
    for (const auto& value : list) {
        const auto& row = value.asValueMap();
        // Empty rows are passed over first: looking up id in one would log an error and read as 0,
        // which would match a search for id 0.
        if (!row.empty() && Row::getInt(row, "id") == id)
            return row;
    }
    return {};
}

engine::ValueMap GameData::findByTextId(const engine::ValueVector& list, const std::string& id)
{
    for (const auto& value : list) {
        const auto& row = value.asValueMap();
        if (!row.empty() && Row::getString(row, "id") == id)
            return row;
    }
    return {};
}

engine::ValueVector GameData::entry(const engine::ValueVector& lists, int id, int count)
{
    // Ids start at 1 and positions at 0, so building 107 sits at index 106. The size check covers
    // a list with fewer entries than count.
    if (id < 1 || id > count || id > static_cast<int>(lists.size()))
        return {};
    return lists[id - 1].asValueVector();
}

engine::ValueVector GameData::getBuilding(int id) const
{
    return entry(mBuildingLevels, id, BUILDING_COUNT);
}

engine::ValueMap GameData::getBuildingInfo(int id, int level) const
{
    for (const auto& value : getBuilding(id)) {
        const auto& row = value.asValueMap();
        // Matches the row's own level value, not its place, so the rows may come in any order.
        if (!row.empty() && Row::getInt(row, "level") == level)
            return row;
    }
    return {};
}

engine::ValueMap GameData::getBuildingFromAll(int id) const
{
    return findById(mBuildings, id);
}

int GameData::getBuildingType(int id) const
{
    auto row = getBuildingFromAll(id);
    // 0 stands for an unknown building, and is also what a row without type_id gives.
    return row.empty() ? 0 : Row::getInt(row, "type_id");
}

engine::ValueMap GameData::getMixInfo(int id) const
{
    return findById(mMix, id);
}
engine::ValueMap GameData::getItemInfo(const std::string& id) const
{
    return findByTextId(mItems, id);
}
engine::ValueMap GameData::getMaterialInfo(const std::string& id) const
{
    return findByTextId(mMaterials, id);
}
engine::ValueMap GameData::getMissionInfo(int id) const
{
    return findById(mMissions, id);
}
engine::ValueMap GameData::getAnimationInfo(int id) const
{
    return findById(mAnimations, id);
}
engine::ValueVector GameData::getMissionSerifBefore(int id) const
{
    return entry(mSerifBefore, id, MISSION_COUNT);
}
engine::ValueVector GameData::getMissionSerifAfter(int id) const
{
    return entry(mSerifAfter, id, MISSION_COUNT);
}

// Takes the first rank whose number is above cats, so the rows must be in ascending order. With
// numbers 5, 10 and 20, 7 cats need 3 more, and 10 cats need another 10, as an exact match counts
// as reached.
int GameData::getNeedCatsNumber(int cats) const
{
    for (const auto& value : mRanks) {
        const auto& row = value.asValueMap();
        int number = Row::getInt(row, "number");
        if (number > cats)
            return number - cats;
    }
    return 0;
}

std::string GameData::getBuildingCoinParTime(const engine::ValueMap& level)
{
    int seconds = Row::getInt(level, "collecting_second");
    int coins = Row::getInt(level, "collecting_coin");
    int time = seconds;
    const char* unit = "秒";
    if (seconds >= 60) {
        // Dividing by 60.0 keeps the fraction for ceil: 61 seconds give 2 minutes and 300 give 5.
        // Whole-number division would turn 61 into 1.
        time = static_cast<int>(std::ceil(static_cast<float>(seconds / 60.0)));
        unit = "分";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d%s", coins, time, unit);
    return buffer;
}

std::vector<std::string> GameData::split(std::string text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    // An empty delimiter is found at position 0 of any text and erases nothing, so the loop below
    // would never end.
    if (delimiter.empty())
        return { text };
    for (auto at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter)) {
        pieces.push_back(text.substr(0, at));
        // Drops the piece together with its delimiter, or the next search would find the same one
        // again. "a,b," cut at "," gives a, b and an empty last piece.
        text.erase(0, at + delimiter.size());
    }
    pieces.push_back(text);
    return pieces;
}

float GameData::getScreenRatio() const
{
    auto* director = engine::Director::getInstance();
    auto* view = director->getOpenGLView();
    float visible = director->getVisibleSize().width;
    // A frame 1080 wide that shows 720 gives 1.5. The fallback of 1 also avoids a division by
    // zero.
    return view && visible > 0 ? view->getFrameSize().width / visible : 1.f;
}

bool GameData::getIsSmallScreen() const
{
    auto* view = engine::Director::getInstance()->getOpenGLView();
    // Judged by height, while getIsBigScreen goes by width, so a frame of 1080 by 1100 counts as
    // both. Without a view both are false.
    return view && view->getFrameSize().height < 1136;
}

bool GameData::getIsBigScreen() const
{
    auto* view = engine::Director::getInstance()->getOpenGLView();
    return view && view->getFrameSize().width >= 1080;
}

} // namespace kesh
