/*
 * Lists the buildings open to the player's rank and carries out a purchase. initTableView collects
 * the rows, tableCellAtIndex ties a row's button to its index, and buttonAction checks the
 * purchase, charges for it and reports the building's id through mCallback. A purchase leaves
 * mRows as it is, so the building keeps its row, with a dimmed button.
 */
#include "Town/ShopTownLayer.h"

#include "Town/AlertLayer.h"
#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/ShopTableViewCell.h"

#include "engine/base/Log.h"

ShopTownLayer* ShopTownLayer::create()
{
    auto* layer = new ShopTownLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShopTownLayer::ShopTownLayer()
    : MiddleLayer("sound/bgm_shop.mp3", "2_1")
{
}

ShopTownLayer::~ShopTownLayer() = default;

std::string ShopTownLayer::getHeaderCsb() const
{
    return "csb/ShopHeaderLayer.csb";
}

void ShopTownLayer::initTableView()
{
    auto* user = kesh::UserData::getInstance();
    int rank = user->getRank();
    for (const auto& building : kesh::GameData::getInstance()->getBuildings()) {
        const auto& record = building.asValueMap();
        // A building of exactly the player's rank is included. Inserting at the front reverses the
        // order: A, B, C become rows C, B, A.
        if (rank >= kesh::Row::getInt(record, "rank") && !user->isBoughtBuilding(kesh::Row::getInt(record, "id")))
            mRows.insert(mRows.begin(), building);
    }
    // Comes after the rows are collected, since the sizes and cells this class gives the table
    // depend on mRows.
    MiddleLayer::initTableView();
}

void ShopTownLayer::updateComplatedRate()
{
    auto* user = kesh::UserData::getInstance();
    // Taken over all of getBuildings(), including those above the player's rank that the list
    // leaves out.
    showCompletedRate(rateOf(kesh::GameData::getInstance()->getBuildings(),
        [user](const engine::ValueMap& building) { return user->isBoughtBuilding(kesh::Row::getInt(building, "id")); }));
}

void ShopTownLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell)
{
    engine::log("shop cell touched at index: %ld", cell->getIdx());
}

engine::Size ShopTownLayer::tableCellSizeForIndex(engine::ui::TableView*, long index)
{
    return rowSize(index, static_cast<long>(mRows.size()));
}

engine::ui::TableViewCell* ShopTownLayer::tableCellAtIndex(engine::ui::TableView* table, long index)
{
    auto* cell = takeCell<ShopTableViewCell>(table);
    const auto* entry = entryForRow(index);
    // Without an entry the cell is still updated, with an empty record, and its button is not
    // bound to a row.
    cell->updateInfo(entry ? entry->asValueMap() : engine::ValueMap {});
    if (entry)
        bindRowButton(cell, index);
    return cell;
}

void ShopTownLayer::buttonAction(engine::Ref* sender, TownButtons::Phase)
{
    auto* button = static_cast<engine::Node*>(sender);
    int tag = button->getTag();
    // The tag is the index into mRows, so it is checked before use.
    if (tag < 0 || tag >= static_cast<int>(mRows.size()))
        return;
    int id = kesh::Row::getInt(mRows[tag].asValueMap(), "id");
    auto* user = kesh::UserData::getInstance();
    // The row outlives its purchase, so a second tap has to stop here before it is charged again.
    if (user->isBoughtBuilding(id))
        return;
    auto level = kesh::GameData::getInstance()->getBuildingInfo(id, 1);
    if (level.empty())
        return;
    int price = kesh::Row::getInt(level, "price");
    int coins = user->getCoin();
    // Exactly the price is enough: 100 coins pay for a price of 100.
    if (coins < price) {
        kesh::Audio::getInstance()->playTapEffect();
        if (auto* alert = AlertLayer::create()) {
            addChild(alert);
            alert->showAlert("コインがたりません。", nullptr);
        }
        return;
    }
    // The change of ownership is handed over together with the charge. When commitCharged returns
    // false, the button is not dimmed and the callback does not run.
    if (!user->commitCharged(price, [user, id] { user->setBoughtBuilding(id); }))
        return;
    // The same opacity ShopTableViewCell gives a bought building, so a later refresh of the row
    // changes nothing.
    button->setOpacity(120);
    if (mCallback) {
        auto callback = mCallback;
        callback(id);
    }
}

void ShopTownLayer::menuClose(engine::Ref* sender)
{
    // The callback or the base class may release this layer, so a reference is held until both are
    // done.
    engine::RefPtr<ShopTownLayer> keep(this);
    if (mCloseCallback) {
        auto callback = mCloseCallback;
        callback();
    }
    MiddleLayer::menuClose(sender);
}
