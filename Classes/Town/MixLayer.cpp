/*
 * Lists the items as recipes and carries a mix from the tap on a row to its result popup. An item
 * not made before leads through two step layers, which supply the materials and the method; one
 * already made goes straight to mix with its own ingredients. Both paths meet in mix, which spends
 * the materials, picks among the matching items and opens a success or failure popup. Closing that
 * popup runs onFinish, which shows the list again after the steps had hidden it.
 */
#include "Town/MixLayer.h"

#include "Town/AlertLayer.h"
#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/MixFailureLayer.h"
#include "Town/MixStepOneLayer.h"
#include "Town/MixStepTwoLayer.h"
#include "Town/MixSuccessLayer.h"
#include "Town/MixTableViewCell.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/LayerColor.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"

#include <algorithm>
#include <map>

MixLayer* MixLayer::create()
{
    auto* layer = new MixLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixLayer::MixLayer()
    : MiddleLayer("sound/bgm_mix.mp3", "4")
{
}

MixLayer::~MixLayer() = default;

std::string MixLayer::getHeaderCsb() const
{
    return "csb/MixHeaderLayer.csb";
}

void MixLayer::initTableView()
{
    mRows.clear();
    // Inserting at the front reverses the items: a, b, c become c, b, a, and since the table
    // counts rows from the bottom, a ends up at the top. The rows must be filled before the base
    // builds the table, because the size and cell methods read them.
    for (const auto& item : kesh::GameData::getInstance()->getItems())
        mRows.insert(mRows.begin(), item);
    MiddleLayer::initTableView();
}

void MixLayer::updateComplatedRate()
{
    auto* user = kesh::UserData::getInstance();
    // The rate is taken over all items in the game data, with those made at least once counted as
    // done.
    showCompletedRate(rateOf(kesh::GameData::getInstance()->getItems(),
        [user](const engine::ValueMap& item) { return user->hasItemBeenMade(kesh::Row::getString(item, "id")); }));
}

void MixLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell)
{
    engine::log("mix cell touched at index: %ld", cell->getIdx());
}

engine::Size MixLayer::tableCellSizeForIndex(engine::ui::TableView*, long index)
{
    return rowSize(index, static_cast<long>(mRows.size()));
}

engine::ui::TableViewCell* MixLayer::tableCellAtIndex(engine::ui::TableView* table, long index)
{
    auto* cell = takeCell<MixTableViewCell>(table);
    const auto* entry = entryForRow(index);
    // Reused cells still hold another row's content, so the empty end rows are updated too, with
    // an empty record.
    cell->updateInfo(entry ? entry->asValueMap() : engine::ValueMap {});
    // The end rows have no entry index that a button could carry as its tag.
    if (entry)
        bindRowButton(cell, index);
    return cell;
}

void MixLayer::buttonAction(engine::Ref* sender, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    int tag = static_cast<engine::Node*>(sender)->getTag();
    // The tag is used as an index into the rows, so values outside the list are dropped first.
    if (tag < 0 || tag >= static_cast<int>(mRows.size()))
        return;
    const auto& record = mRows[tag].asValueMap();
    std::string id = kesh::Row::getString(record, "id");
    auto* user = kesh::UserData::getInstance();
    int methodId = kesh::Row::getInt(record, "mix_id");
    int price = kesh::Row::getInt(kesh::GameData::getInstance()->getMixInfo(methodId), "price");
    // This tests the price of the row's own method. The player may pick another method in step
    // two, so mix compares the coins again.
    if (user->getCoin() < price) {
        if (auto* alert = AlertLayer::create()) {
            addChild(alert);
            alert->showAlert("コインが足りません。", nullptr);
        }
        return;
    }
    if (!user->hasItemBeenMade(id)) {
        showMixStepOne();
        return;
    }
    // Again from the row: each ingredient as often as the recipe names it.
    auto ids = MixTableViewCell::ingredients(record);
    // For ingredients a, a, b the count for a is 2, so owning a single a stops here before
    // anything is spent.
    for (const auto& need : ids)
        if (user->getNumberOf(need) < std::count(ids.begin(), ids.end(), need))
            return;
    mix(ids, methodId);
}

void MixLayer::showMixStepOne()
{
    // The list goes only once the step stands in its place: without it the list stays.
    auto* step = MixStepOneLayer::create();
    if (!step) {
        engine::log("mix: step one could not be made, the list stays");
        return;
    }
    step->setName("StepOne");
    step->setBackCallback([this] { onStepOneClose(); });
    step->setGoCallback([this] { goStepTwo(); });
    addChild(step);
    mContentLayer->setVisible(false);
}

void MixLayer::onStepOneClose()
{
    mContentLayer->setVisible(true);
}

void MixLayer::goStepTwo()
{
    auto* one = getChildByName<MixStepOneLayer*>("StepOne");
    if (!one)
        return;
    auto ids = one->getSelectedMaterials();
    auto* two = MixStepTwoLayer::create();
    if (!two) {
        engine::log("mix: step two could not be made, step one stays");
        return;
    }
    // Step one is only hidden, so that onStepTwoClose can bring the same layer back.
    one->setVisible(false);
    two->setName("StepTwo");
    two->setBackCallback([this] { onStepTwoClose(); });
    two->setGoCallback([this] { goMix(); });
    addChild(two);
    two->showMaterials(ids);
}

void MixLayer::onStepTwoClose()
{
    if (auto* one = getChildByName("StepOne"))
        one->setVisible(true);
}

void MixLayer::goMix()
{
    auto* two = getChildByName<MixStepTwoLayer*>("StepTwo");
    if (!two)
        return;
    auto ids = two->getSelectedMaterials();
    int methodId = two->getMethodId();
    engine::log("methodId = %d", methodId);
    // A method id of 0 means none was chosen; step two is made active again and stays open.
    if (methodId == 0) {
        engine::log("no method was selected.");
        two->setActive(true);
        return;
    }
    // The flash is the screen's child: its steps end with the screen.
    auto* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0));
    flash->setName("Flash");
    // Order 1 keeps the flash above the steps and above the result popup, which are added at the
    // default order.
    addChild(flash, 1);
    // The steps are swapped for the result after 1.1 s, when the white has fully covered the
    // screen. The ids and the method are captured by value because step two is removed before mix
    // uses them.
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
        engine::CallFunc::create([] { kesh::Audio::getInstance()->playEffect("sound/SE_mix.mp3"); }),
        engine::FadeIn::create(1.0f), engine::CallFunc::create([this, ids, methodId] {
            removeChildByName("StepTwo", true);
            removeChildByName("StepOne", true);
            mix(ids, methodId);
        }),
        engine::FadeOut::create(0.2f), engine::RemoveSelf::create(true)));
}

engine::ValueVector MixLayer::candidates(
    const engine::ValueVector& items, const std::vector<std::string>& ids, int methodId)
{
    engine::ValueVector found;
    for (const auto& item : items) {
        const auto& record = item.asValueMap();
        auto need = MixTableViewCell::ingredients(record);
        std::size_t wanted = need.size();
        std::size_t given = 0, matched = 0;
        for (const auto& id : ids) {
            if (id.empty())
                continue;
            ++given;
            auto at = std::find(need.begin(), need.end(), id);
            if (at != need.end()) {
                // Each match uses up one ingredient, so giving a, a for a recipe of a, b matches
                // only once.
                need.erase(at);
                ++matched;
            }
        }
        // All three counts must agree. For a recipe of a, a, b, giving a, b matches 2 of 2 but 3
        // are wanted; for a recipe of a, b, giving a, b, c matches only 2 of 3.
        if (matched == given && given == wanted && kesh::Row::getInt(record, "mix_id") == methodId)
            found.push_back(item);
    }
    return found;
}

void MixLayer::mix(const std::vector<std::string>& ids, int methodId)
{
    auto* user = kesh::UserData::getInstance();
    auto* data = kesh::GameData::getInstance();
    int coins = user->getCoin();
    mPrice = kesh::Row::getInt(data->getMixInfo(methodId), "price");
    auto found = candidates(data->getItems(), ids, methodId);
    // Without the price the materials still go, nothing is charged and nothing is made.
    const int price = coins >= mPrice ? mPrice : 0;
    // Too few coins and no matching recipe both end in 0 and so in the failure popup, but with
    // different charges: 50 coins against a price of 80 pass a charge of 0, while 100 coins
    // without a match still pass 80.
    const int num = coins >= mPrice ? static_cast<int>(found.size()) : 0;
    engine::log("num = %d", num);
    // Testing for 0 also keeps the remainder from dividing by zero. The pointer refers into found,
    // which has to live until the popup has been given the item.
    const engine::ValueMap* made
        = num == 0 ? nullptr : &found[engine::arc4random() % static_cast<uint32_t>(num)].asValueMap();
    // The materials, the item and the coins land together; when nothing could be saved the
    // player sees the failure with the materials still there.
    const bool saved = user->commitCharged(price, [&] {
        // The count is read again on each pass, so an id listed twice loses two.
        for (const auto& id : ids) {
            if (id.empty())
                continue;
            int count = user->getNumberOf(id);
            if (count <= 0) {
                engine::log("mix: %s is not owned, its count stays %d", id.c_str(), count);
                continue;
            }
            user->setNumberFor(id, count - 1);
        }
        if (made) {
            std::string id = kesh::Row::getString(*made, "id");
            user->setNumberForItem(id, user->getNumberOfItem(id) + 1);
            // Marking the item as made lets its row skip the two steps next time.
            user->setItemMade(id);
        }
    });
    if (!made || !saved) {
        auto* failure = MixFailureLayer::create();
        if (!failure) {
            // Nothing is shown as made; without its popup the list comes back at once.
            engine::log("mix: the failure could not be shown");
            onFinish();
            return;
        }
        failure->setCallback([this] { onFinish(); });
        addChild(failure);
        return;
    }
    auto* success = MixSuccessLayer::create();
    if (!success) {
        // The item is made; without its popup the list comes back at once.
        engine::log("mix: the result could not be shown");
        onFinish();
        return;
    }
    success->setCallback([this] { onFinish(); });
    success->showItem(*made);
    addChild(success);
}

// Runs when a result popup is closed, or directly from mix when no popup could be created. The
// rows are kept and only the table is reloaded, so cells pick up the new counts; the callback
// comes last, once the screen is up to date.
void MixLayer::onFinish()
{
    kesh::Audio::getInstance()->playTapEffect();
    mContentLayer->setVisible(true);
    if (mTableView)
        mTableView->reloadData();
    updateComplatedRate();
    if (mCallback) {
        auto callback = mCallback;
        callback(mPrice);
    }
}
