/*
 * The common frame of a town list: backdrop, header, table, close button, its own music and a help
 * page shown on the first visit. init() builds the frame through initUi(), which adds the button,
 * the header and then the table. Table rows are numbered one ahead of mRows, since row 0 stands
 * before the first entry; rowSize(), entryForRow() and bindRowButton() all rely on that shift. A
 * press on a row's button goes from the listener set by bindRowButton() through dispatch() to
 * buttonAction().
 */
#include "Town/MiddleLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/Common/UserData.h"
#include "Town/Common/VisibleUtils.h"
#include "Town/HelpTownLayer.h"
#include "Town/MainTableViewCell.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kTableWidth = 640;
// Room at the bottom for the close button.
constexpr float kBottom = 100;

} // namespace

MiddleLayer::MiddleLayer(std::string music, std::string helpPage)
    : mMusic(std::move(music))
    , mHelpPage(std::move(helpPage))
{
}

bool MiddleLayer::init()
{
    if (!TouchLayer::init())
        return false;
    auto* backdrop = engine::Sprite::create("bg_black40.png");
    backdrop->setPosition(kesh::VisibleUtils::getPositionCenter());
    addChild(backdrop);
    mContentLayer = engine::Layer::create();
    mContentLayer->setName("Content");
    addChild(mContentLayer);
    initUi();
    return true;
}

void MiddleLayer::onEnter()
{
    TouchLayer::onEnter();
    kesh::Audio::getInstance()->playBgm(mMusic);
}

void MiddleLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    auto* user = kesh::UserData::getInstance();
    if (user->didHelpShow(mHelpPage))
        return;
    // Marked first, so that a help page that fails to show is not tried again and again.
    user->setHelpShowed(mHelpPage);
    if (auto* help = HelpTownLayer::create()) {
        help->showHelpTown(mHelpPage);
        addChild(help);
    }
}

void MiddleLayer::onExit()
{
    // Done here and not in menuClose(), so the main tune also returns when the layer leaves the
    // stage by another way.
    kesh::Audio::getInstance()->playBgm("sound/bgm_main.mp3");
    TouchLayer::onExit();
}

void MiddleLayer::initUi()
{
    auto* item = engine::ui::MenuItemImage::create(
        "btn_close_footer.png", "btn_close_footer.png", [this](engine::Ref* sender) { menuClose(sender); });
    item->setName("CloseButton");
    // In the room below the rows: standing over them, it would hide a row's price or button.
    float below = std::max(0.f, (kBottom - item->getContentSize().height) / 2);
    // A button 60 high gets (100 - 60) / 2 = 20 of room beneath it; one higher than 100 gets 0
    // instead of a negative offset.
    item->setPosition(kesh::VisibleUtils::getPositionMiddleBottom(item, below));
    auto* menu = engine::ui::Menu::createWithItem(item);
    menu->setName("CloseMenu");
    menu->setPosition(0, 0);
    // Order 1 keeps the menu in front of the table, which is added later with the default order 0.
    mContentLayer->addChild(menu, 1);
    initHeader();
    initTableView();
}

void MiddleLayer::initHeader()
{
    auto* header = engine::ui::LayoutReader::createNode(getHeaderCsb());
    // Without a header the list still works; showCompletedRate() looks the header up and does
    // nothing when it is absent.
    if (!header)
        return;
    header->setName("Header");
    CSUtils::replaceLabel(header, "RateLabel", false);
    header->setPosition(kesh::VisibleUtils::getPositionTopRight(header, 110, 0));
    mContentLayer->addChild(header, 1);
    // Has to follow setName() and addChild(), because showCompletedRate() finds the header by name
    // among the content layer's children.
    updateComplatedRate();
}

void MiddleLayer::initTableView()
{
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    // The table gives up kBottom of the height and is raised by the same amount: 1136 visible
    // leaves 1036 for rows, with the button's strip below.
    mTableView = engine::ui::TableView::create(this, engine::Size(kTableWidth, visible.height - kBottom));
    mTableView->setName("TableView");
    mTableView->setPosition(origin.x + (visible.width - kTableWidth) / 2, origin.y + kBottom);
    mTableView->setDelegate(this);
    mContentLayer->addChild(mTableView);
    mTableView->reloadData();
}

void MiddleLayer::removeTableView()
{
    if (mTableView)
        mTableView->removeFromParentAndCleanup(true);
    // The removal may free the table, so the pointer is cleared; a second call then does nothing.
    mTableView = nullptr;
}

void MiddleLayer::updateComplatedRate() { }

void MiddleLayer::showCompletedRate(int rate)
{
    auto* header = mContentLayer->getChildByName("Header");
    if (auto* label = header ? CSUtils::getLabel(header, "RateLabel") : nullptr)
        label->setString(std::to_string(rate));
}

std::string MiddleLayer::getHeaderCsb() const
{
    return "";
}

void MiddleLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell)
{
    engine::log("cell touched at index: %ld", cell->getIdx());
}

engine::Size MiddleLayer::tableCellSizeForIndex(engine::ui::TableView*, long)
{
    return engine::Size(kTableWidth, 220);
}

engine::ui::TableViewCell* MiddleLayer::tableCellAtIndex(engine::ui::TableView*, long)
{
    return nullptr;
}

long MiddleLayer::numberOfCellsInTableView(engine::ui::TableView*)
{
    // One row before the entries and one after them: three entries make rows 0 to 4, of which 1 to
    // 3 have an entry.
    return static_cast<long>(mRows.size()) + 2;
}

void MiddleLayer::menuClose(engine::Ref*)
{
    kesh::Audio::getInstance()->playTapEffect();
    removeFromParentAndCleanup(true);
}

void MiddleLayer::buttonAction(engine::Ref*, TownButtons::Phase) { }

int MiddleLayer::completedRate(int done, int total)
{
    if (total <= 0)
        return 0;
    // Rounds down, so 2 of 3 gives 66 and 99.9 percent is not shown as complete. The wider type
    // keeps done * 100 from overflowing an int.
    return static_cast<int>(static_cast<long long>(done) * 100 / total);
}

engine::Size MiddleLayer::rowSize(long index, long entries)
{
    if (index == 0)
        return engine::Size(kTableWidth, 100);
    // With 3 entries, rows 1 and 2 are 220 high, and the last entry's row 3 and the closing row 4
    // are 210.
    return engine::Size(kTableWidth, index >= entries ? 210 : 220);
}

const engine::Value* MiddleLayer::entryForRow(long index) const
{
    // Row 0 and the rows behind the last entry give null. The pointer leads into mRows, so it
    // holds only until that list changes.
    if (index - 1 < 0 || index - 1 >= static_cast<long>(mRows.size()))
        return nullptr;
    return &mRows[index - 1];
}

void MiddleLayer::bindRowButton(MainTableViewCell* cell, long index, bool shown)
{
    auto* button = cell->getActionButtion();
    if (!button)
        return;
    button->setVisible(shown);
    // The tag is the entry's index in mRows and not the row number: row 3 carries 2. It is set on
    // each call, as a cell may serve another row later.
    button->setTag(static_cast<int>(index - 1));
    button->addTouchEventListener([this](engine::Ref* sender, TownButtons::Phase phase) { dispatch(sender, phase); });
}

void MiddleLayer::dispatch(engine::Ref* sender, TownButtons::Phase phase)
{
    // Only a completed press counts; its other phases end here.
    if (phase != TownButtons::Phase::ENDED)
        return;
    // buttonAction() may close this layer or rebuild the table, so the layer and the pressed
    // button are both held until it returns.
    engine::RefPtr<MiddleLayer> keep(this);
    engine::RefPtr<engine::Ref> keepSender(sender);
    buttonAction(sender, phase);
}
