/*
 * Lists what the player owns and sells one piece per tap. loadData rebuilds mRows from UserData,
 * the table's cells are drawn from it, and a row button's tag is a position in it. A sale goes
 * through commitCredited, after which mRows is loaded again, the cell or the whole table is
 * refreshed, and the callback is told.
 */
#include "Town/ItemLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/ItemTableViewCell.h"

#include "engine/base/Log.h"

#include <algorithm>

ItemLayer* ItemLayer::create()
{
    auto* layer = new ItemLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ItemLayer::ItemLayer()
    : MiddleLayer("sound/bgm_item.mp3", "3")
{
}

ItemLayer::~ItemLayer() = default;

std::string ItemLayer::getHeaderCsb() const
{
    return "csb/ItemHeaderLayer.csb";
}

void ItemLayer::loadData()
{
    auto* user = kesh::UserData::getInstance();
    mRows = user->getItems();
    // Inserting at the front is what reverses the materials: m1 and m2 with the item i1 become m2,
    // m1, i1.
    for (const auto& material : user->getMaterials())
        mRows.insert(mRows.begin(), material);
}

void ItemLayer::initTableView()
{
    // The rows must be there before the table is built, since its size and cell callbacks read
    // mRows.
    loadData();
    MiddleLayer::initTableView();
}

// Counts the kinds ever made or got, not the pieces in store. With 3 of 10 items made and 2 of 10
// materials got, the rate is worked out from 5 of 20.
void ItemLayer::updateComplatedRate()
{
    auto* data = kesh::GameData::getInstance();
    auto* user = kesh::UserData::getInstance();
    auto items = data->getItems();
    auto materials = data->getMaterials();
    int done = 0;
    for (const auto& item : items)
        done += user->hasItemBeenMade(kesh::Row::getString(item.asValueMap(), "id")) ? 1 : 0;
    for (const auto& material : materials)
        done += user->hasMaterialBeenGot(kesh::Row::getString(material.asValueMap(), "id")) ? 1 : 0;
    showCompletedRate(completedRate(done, static_cast<int>(items.size() + materials.size())));
}

void ItemLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell)
{
    engine::log("item cell touched at index: %ld", cell->getIdx());
}

engine::Size ItemLayer::tableCellSizeForIndex(engine::ui::TableView*, long index)
{
    return rowSize(index, static_cast<long>(mRows.size()));
}

engine::ui::TableViewCell* ItemLayer::tableCellAtIndex(engine::ui::TableView* table, long index)
{
    auto* cell = takeCell<ItemTableViewCell>(table);
    const auto* entry = entryForRow(index);
    engine::ValueMap record;
    int count = 0;
    // A row without an entry passes an empty record and a count of 0 to the cell and binds no
    // button.
    if (entry && entry->getType() == engine::Value::Type::VECTOR && entry->asValueVector().size() == 2) {
        const auto& pair = entry->asValueVector();
        std::string id = pair[0].asString();
        count = pair[1].asInt();
        record = kesh::GameData::getInstance()->getThingInfo(id);
        bindRowButton(cell, index);
    }
    cell->updateInfo(record, count);
    return cell;
}

void ItemLayer::buttonAction(engine::Ref* sender, TownButtons::Phase)
{
    int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag < 0 || tag >= static_cast<int>(mRows.size()))
        return;
    const auto& entry = mRows[tag];
    if (entry.getType() != engine::Value::Type::VECTOR || entry.asValueVector().size() != 2)
        return;
    // The id and count are copied because entry refers into mRows, which loadData rebuilds after
    // the sale.
    std::string id = entry.asValueVector()[0].asString();
    int count = entry.asValueVector()[1].asInt();
    if (count <= 0)
        return;
    kesh::Audio::getInstance()->playEffect("sound/sell.mp3");
    auto record = kesh::GameData::getInstance()->getThingInfo(id);
    if (record.empty())
        return;
    // A negative sell_price is raised to 0, so a sale cannot take coins. When the commit reports
    // false nothing was saved, and the list stays as it is.
    auto* user = kesh::UserData::getInstance();
    // The piece leaves the town's store and its price reaches the wallet together.
    if (!user->commitCredited(
            std::max(0, kesh::Row::getInt(record, "sell_price")), [&] { user->setNumberFor(id, count - 1); }))
        return;
    // The next tap takes its count from mRows, so the rows have to follow the store. Owning 3, the
    // first tap saves 2; with the old row a second tap would save 2 again and pay twice for one
    // piece.
    loadData();
    if (count - 1 > 0) {
        // While pieces remain the order of the rows is unchanged and one cell is enough; entry tag
        // sits in table row tag + 1. The cast gives null when the table has no cell for that row.
        // A last piece sold drops its entry and shifts the others, tags included, so the whole
        // table is reloaded.
        if (auto* cell = dynamic_cast<ItemTableViewCell*>(mTableView->cellAtIndex(tag + 1)))
            cell->updateInfo(record, count - 1);
    } else {
        mTableView->reloadData();
    }
    if (mCallback) {
        // Called through a copy, so that a callback which sets another one does not destroy itself
        // while running.
        auto callback = mCallback;
        callback();
    }
}
