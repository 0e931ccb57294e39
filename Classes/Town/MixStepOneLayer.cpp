/*
 * Gathers the owned materials and items into one candidate list in init, serves it to a table view
 * as its data source, and keeps the picks in mSelected, where an empty string is a free place. A
 * cell's callback leads to onSelect and a remove button to removeMaterial; both change mSelected
 * and then call updateMaterials to redraw the places. goNext and backButtonAction hand control to
 * the callbacks set from outside, which can read the picks through getSelectedMaterials.
 */
#include "Town/MixStepOneLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/Common/UserData.h"
#include "Town/FourColumnTableViewCell.h"
#include "Town/MixStepFrame.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {

constexpr int kPlaces = 3;
constexpr long kColumns = FourColumnTableViewCell::kColumns;

} // namespace

MixStepOneLayer* MixStepOneLayer::create()
{
    auto* layer = new MixStepOneLayer();
    // A layer that fails init is deleted here directly, which is right only because autorelease
    // has not been called on it yet.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixStepOneLayer::~MixStepOneLayer() = default;

bool MixStepOneLayer::init()
{
    if (!Layer::init())
        return false;
    mLayout = MixStepFrame::build(this, "csb/MixStepOneLayer.csb");
    if (!mLayout)
        return false;
    TownButtons::bind(mLayout, "BackButton", this, &MixStepOneLayer::backButtonAction);
    TownButtons::bind(mLayout, "NextStepButton", this, &MixStepOneLayer::goNext);
    auto* user = kesh::UserData::getInstance();
    mCandidates = user->getMaterials();
    for (const auto& item : user->getItems())
        mCandidates.push_back(item);
    if (!mCandidates.empty())
        initTableView();
    // All three places must exist from here on: updateMaterials and removeMaterial index them
    // without asking for the size.
    mSelected.assign(kPlaces, "");
    // Buttons are numbered from 1 and tags from 0, so MaterialRemoveButton3 gets tag 2, its index
    // in mSelected.
    for (int k = 1; k <= kPlaces; ++k)
        if (auto* remove = TownButtons::bind(mLayout, CSUtils::numbered("MaterialRemoveButton%d", k), this,
                &MixStepOneLayer::removeMaterial))
            remove->setTag(k - 1);
    return true;
}

void MixStepOneLayer::initTableView()
{
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    mTableView = engine::ui::TableView::create(this, engine::Size(640, 450));
    mTableView->setName("TableView");
    mTableView->setPosition(origin.x + (visible.width - 640) / 2, origin.y + 160);
    mTableView->setDelegate(this);
    mLayout->addChild(mTableView);
    mTableView->reloadData();
}

void MixStepOneLayer::onEnter()
{
    Layer::onEnter();
    // On the first entry every place is still free, so this hides the remove buttons and the
    // ingredient sprites.
    updateMaterials();
}

long MixStepOneLayer::rowCount(long candidates)
{
    // Rounds up: with four columns, 4 candidates give (4 - 1) / 4 + 1 = 1 row and 5 give 2. Zero
    // is a case of its own because (0 - 1) / 4 truncates to 0 and would yield one row.
    return candidates > 0 ? (candidates - 1) / kColumns + 1 : 0;
}

long MixStepOneLayer::firstOfRow(long row, long candidates)
{
    // Counts rows from the end so that the first candidates land in the highest row. 9 candidates
    // make 3 rows: row 2 starts at candidate 0, and row 0 at (3 - 1 - 0) * 4 = 8.
    return (rowCount(candidates) - 1 - row) * kColumns;
}

void MixStepOneLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) { }

engine::Size MixStepOneLayer::tableCellSizeForIndex(engine::ui::TableView*, long)
{
    return engine::Size(640, 156);
}

long MixStepOneLayer::numberOfCellsInTableView(engine::ui::TableView*)
{
    return rowCount(static_cast<long>(mCandidates.size()));
}

engine::ui::TableViewCell* MixStepOneLayer::tableCellAtIndex(engine::ui::TableView* table, long index)
{
    auto* cell = dynamic_cast<FourColumnTableViewCell*>(table->dequeueCell());
    // A dequeued cell already has its layout and callback; just a new one needs them.
    if (!cell) {
        cell = new FourColumnTableViewCell();
        cell->autorelease();
        cell->setup();
        cell->setCallback([this](const std::string& id) { onSelect(id); });
    }
    long count = static_cast<long>(mCandidates.size());
    long first = firstOfRow(index, count);
    // The lowest row may be short: with 9 candidates row 0 runs from 8 to min(12, 9) = 9 and holds
    // one entry. Without the cap the range would pass the end of mCandidates.
    long last = std::min(first + kColumns, count);
    cell->updateInfos(engine::ValueVector(mCandidates.begin() + first, mCandidates.begin() + last));
    return cell;
}

void MixStepOneLayer::onSelect(const std::string& id)
{
    // The first free place takes the pick, so a place cleared in the middle is refilled before a
    // later one. With no place free the tap changes nothing.
    auto free = std::find(mSelected.begin(), mSelected.end(), "");
    if (free == mSelected.end())
        return;
    // A mix spends one of each place: no more places than owned.
    long placed = std::count(mSelected.begin(), mSelected.end(), id);
    if (placed >= kesh::UserData::getInstance()->getNumberOf(id))
        return;
    *free = id;
    kesh::Audio::getInstance()->playTapEffect();
    updateMaterials();
}

void MixStepOneLayer::updateMaterials()
{
    for (int k = 1; k <= kPlaces; ++k) {
        const std::string& id = mSelected[k - 1];
        if (auto* remove = CSUtils::getButton(mLayout, CSUtils::numbered("MaterialRemoveButton%d", k)))
            remove->setVisible(!id.empty());
        if (auto* sprite = CSUtils::getSprite(mLayout, CSUtils::numbered("MaterialSprite%d", k))) {
            sprite->setVisible(!id.empty());
            if (!id.empty())
                sprite->setTexture(MixStepFrame::ingredientPicture(id));
        }
    }
}

void MixStepOneLayer::removeMaterial(engine::Ref* sender, TownButtons::Phase)
{
    auto* button = static_cast<engine::Node*>(sender);
    int place = button->getTag();
    // The tag is used as an index below, so it is checked against the places first; a hidden
    // button stands for a place that is already free.
    if (!button->isVisible() || place < 0 || place >= kPlaces)
        return;
    kesh::Audio::getInstance()->playTapEffect();
    mSelected[place].clear();
    updateMaterials();
}

void MixStepOneLayer::backButtonAction(engine::Ref*, TownButtons::Phase)
{
    // Removal from the parent may drop the last reference, so this one keeps the layer alive until
    // the method returns.
    engine::RefPtr<MixStepOneLayer> keep(this);
    kesh::Audio::getInstance()->playTapEffect();
    if (mBackCallback) {
        // Calling a copy keeps the running function intact even if the callback sets a new one on
        // this layer.
        auto callback = mBackCallback;
        callback();
    }
    removeFromParentAndCleanup(true);
}

void MixStepOneLayer::goNext(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    // One filled place is enough to go on; with none, the tap just makes its sound.
    bool any = std::any_of(mSelected.begin(), mSelected.end(), [](const std::string& id) { return !id.empty(); });
    if (any && mGoCallback) {
        engine::RefPtr<MixStepOneLayer> keep(this);
        auto callback = mGoCallback;
        callback();
    }
}
