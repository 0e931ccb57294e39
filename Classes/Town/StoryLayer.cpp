/*
 * Fills a list with the missions the player may see and carries a solved one back to the owner.
 * initTableView collects the rows once, the table then asks for cells by index, and a row's button
 * leads through buttonAction to a popup whose callback ends in onMissonClear.
 */
#include "Town/StoryLayer.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/MissionLayer.h"
#include "Town/StoryTableViewCell.h"

#include "engine/base/Log.h"

StoryLayer* StoryLayer::create()
{
    auto* layer = new StoryLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

StoryLayer::StoryLayer()
    : MiddleLayer("sound/bgm_story.mp3", "5")
{
}

StoryLayer::~StoryLayer() = default;

std::string StoryLayer::getHeaderCsb() const
{
    return "csb/StoryHeaderLayer.csb";
}

void StoryLayer::initTableView()
{
    auto* user = kesh::UserData::getInstance();
    int rank = user->getRank();
    for (const auto& mission : kesh::GameData::getInstance()->getMissions()) {
        const auto& record = mission.asValueMap();
        int id = kesh::Row::getInt(record, "id");
        // A mission is left out if any one test fails: rank too low, its earlier mission not
        // cleared, or itself not yet discovered.
        if (rank < kesh::Row::getInt(record, "need_rank")
            || !user->didMissionClear(kesh::Row::getInt(record, "need_clear_mission")) || !user->hasMissionDiscover(id))
            continue;
        // The table reads mRows from the back. With missions 1 and 3 cleared and 2 and 4 open,
        // mRows becomes 3, 1, 2, 4 and the list shows 4, 2, 1, 3.
        if (user->didMissionClear(id))
            mRows.insert(mRows.begin(), mission);
        else
            mRows.push_back(mission);
    }
    MiddleLayer::initTableView();
}

void StoryLayer::updateComplatedRate()
{
    auto* user = kesh::UserData::getInstance();
    showCompletedRate(rateOf(kesh::GameData::getInstance()->getMissions(),
        [user](const engine::ValueMap& mission) { return user->didMissionClear(kesh::Row::getInt(mission, "id")); }));
}

void StoryLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell)
{
    engine::log("story cell touched at index: %ld", cell->getIdx());
}

engine::Size StoryLayer::tableCellSizeForIndex(engine::ui::TableView*, long index)
{
    return rowSize(index, static_cast<long>(mRows.size()));
}

engine::ui::TableViewCell* StoryLayer::tableCellAtIndex(engine::ui::TableView* table, long index)
{
    auto* cell = takeCell<StoryTableViewCell>(table);
    const auto* entry = entryForRow(index);
    if (!entry) {
        cell->updateInfo(engine::ValueMap {}, false);
        return cell;
    }
    const auto& record = entry->asValueMap();
    int id = kesh::Row::getInt(record, "id");
    auto* user = kesh::UserData::getInstance();
    bool cleared = user->didMissionClear(id);
    cell->updateInfo(record, cleared);
    cell->setNewIconVisible(!user->didMissionCheck(id) && !cleared);
    bindRowButton(cell, index, !cleared);
    return cell;
}

void StoryLayer::buttonAction(engine::Ref* sender, TownButtons::Phase)
{
    int tag = static_cast<engine::Node*>(sender)->getTag();
    // The tag is used directly as an index into mRows, so anything outside it is dropped here.
    if (tag < 0 || tag >= static_cast<int>(mRows.size()))
        return;
    int id = kesh::Row::getInt(mRows[tag].asValueMap(), "id");
    auto* popup = MissionLayer::create();
    if (!popup)
        return;
    popup->setName("MissionLayer");
    addChild(popup);
    popup->showMission(id);
    popup->setCallback([this](int m) { onMissonClear(m); });
    // Marked as seen only once the popup is up; if it could not be created, the mission keeps its
    // new mark.
    auto* user = kesh::UserData::getInstance();
    if (!user->didMissionCheck(id))
        user->setMissionChecked(id);
}

void StoryLayer::onMissonClear(int id)
{
    // The callback and menuClose can both lead to this layer's removal, so it holds itself until
    // the end.
    engine::RefPtr<StoryLayer> keep(this);
    removeChildByName("MissionLayer", true);
    if (mCallback) {
        // Called through a copy, so that replacing mCallback during the call does not destroy the
        // function being run.
        auto callback = mCallback;
        callback(id);
    }
    menuClose(nullptr);
}
