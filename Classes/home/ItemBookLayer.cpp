/*
 * Fills the screen from "item_master" and rebuilds just the detail frame when an item is tapped.
 * init draws header, detail frame, grid and footer in turn; a grid icon calls setFrameItem with
 * its own id, which swaps the frame and looks up the texts and picture. Ownership is asked of the
 * database through ItemIcon. Lookups by id take id n as row n - 1, so the item and stage tables
 * must stay sorted by id without gaps.
 */
#include "home/ItemBookLayer.h"

#include "Common.h"
#include "Popup.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "home/BookGrid.h"
#include "home/HelpLayer.h"
#include "home/ItemIcon.h"
#include "home/ScreenFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// "item_master".
constexpr int kItemId = 0;
constexpr int kName = 1;
constexpr int kDescription = 2;
constexpr int kStage = 9;
constexpr int kSpStage = 11;
constexpr int kPicture = 14;
// "stage_master" and "spstage_master".
constexpr int kStageName = 1;

// The name of stage id in table, "" (logged) for an id without a row.
std::string stageName(const char* table, int id)
{
    Common::Table stages = Common::getInstance()->getCSV(table);
    // Checked before the id becomes a row number: with 50 rows, ids 1 to 50 map to rows 0 to 49.
    if (id < 1 || id > static_cast<int>(stages.size())) {
        engine::log("item book: no %s row for stage %d", table, id);
        return "";
    }
    return Common::cell(stages, id - 1, kStageName);
}

// Where the item drops: the normal stage, then the special stage after ", ".
std::string dropPlaces(const Common::Table& items, int row)
{
    Common* common = Common::getInstance();
    std::string places;
    // A 0 in either stage column counts as no drop place and is passed over without a log.
    if (const int normal = common->cellInt(items, row, kStage); normal != 0)
        places = stageName("stage_master", normal);
    if (const int special = common->cellInt(items, row, kSpStage); special != 0) {
        const std::string name = stageName("spstage_master", special);
        // Avoids a stray separator when a name is empty: "A" and "B" give "A, B", "" and "B" give
        // "B", "A" and "" give "A".
        places = places.empty() ? name : name.empty() ? places : places + ", " + name;
    }
    return places;
}

} // namespace

ItemBookLayer* ItemBookLayer::create(int itemId)
{
    auto* layer = new ItemBookLayer();
    if (!layer->init(itemId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ItemBookLayer::~ItemBookLayer() = default;

bool ItemBookLayer::init(int itemId)
{
    if (!Layer::init())
        return false;
    Popup::addCover(this);
    setHeader();
    setFrameItem(itemId);
    setGrid();
    setFooter();
    return true;
}

void ItemBookLayer::setHeader()
{
    // The owned number counts database rows, the total counts table rows, so an item added to the
    // table raises the total by itself.
    const int owned = static_cast<int>(WXSqlite::getInstance()->selectData("id", "item", "id > 0").size());
    ScreenFrame::addCountHeader(this, 55, owned, static_cast<int>(Common::getInstance()->getCSV("item_master").size()));
}

void ItemBookLayer::setGrid()
{
    Common::Table items = Common::getInstance()->getCSV("item_master");
    engine::ui::ListView* grid = CharaScreen::addList(this, 0.525f, 0.715f);
    grid->setName("itemGrid");
    // The builder refers to the local items, so BookGrid::fill must call it before returning. The
    // tap handler runs later and therefore holds itemId by value.
    BookGrid::fill(grid, static_cast<int>(items.size()), [this, &items](engine::ui::Layout* row, int n, Vec2 at) {
        const int itemId = Common::getInstance()->cellInt(items, n, kItemId);
        ItemIcon::add(row, items, n, at, 1.0f, 24, "box" + std::to_string(n), "item" + std::to_string(n),
                      [this, itemId] { setFrameItem(itemId); });
    });
}

void ItemBookLayer::setFooter()
{
    // The result of addFooter is used only to reach its parent, the footer, where the help button
    // joins it.
    engine::Node* footer = CharaScreen::addFooter(this, [this] { removeFromParent(); })->getParent();
    const Size size = footer->getContentSize();
    engine::ui::Button* help = ArenaWidgets::button("btn_gohelp.png", [this] {
        if (auto* page = HelpLayer::create(14))
            addChild(page, OVERLAY_Z);
    });
    help->setPosition(Vec2(size.width * 0.945f, size.height * 0.5f));
    footer->addChild(help, 0, "helpButton");
}

void ItemBookLayer::setFrameItem(int itemId)
{
    // Without this, each tap would stack a further frame over the last one.
    removeChildByName("frameItem");
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* frame = ArenaWidgets::sprite("frame_item.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.824f);
    addChild(frame, 0, "frameItem");
    if (itemId == 0)
        return;
    Common* common = Common::getInstance();
    Common::Table items = common->getCSV("item_master");
    // Checked after the new frame is added, so a bad id still clears the former item. It also
    // keeps row within 0 to size - 1.
    if (itemId < 1 || itemId > static_cast<int>(items.size())) {
        engine::log("item book: no item %d", itemId);
        return;
    }
    const int row = itemId - 1;
    const bool owned = ItemIcon::isOwned(itemId);
    const Size size = frame->getContentSize();
    const float titleY = size.height * 0.865f;
    // For an item not owned, text 73 stands in for the name and the picture turns black, but drop
    // places and description are still shown.
    CharaScreen::addLabel(frame, owned ? Common::cell(items, row, kName) : common->getText(73), 20, Vec2(0, 0.5f), Vec2(size.width * 0.03f, titleY), "title");
    CharaScreen::addLabel(frame, dropPlaces(items, row), 16, Vec2(0, 0.5f), Vec2(size.width * 0.595f, titleY), "place");
    engine::Sprite* picture = ArenaWidgets::sprite("item/item_" + Common::cell(items, row, kPicture) + ".png");
    picture->setPosition(size.width * 0.22f, size.height * 0.4f);
    if (!owned)
        picture->setColor(engine::Color3B(0, 0, 0));
    frame->addChild(picture, 0, "picture");
    // Anchored at its top left corner, so longer text grows downward from the same first line.
    engine::Label* description = CharaScreen::addLabel(frame, Common::cell(items, row, kDescription), 20, Vec2(0, 1),
                                                       Vec2(size.width * 0.4f, size.height * 0.7f), "description");
    description->setMaxLineWidth(320);
    description->setLineHeight(24);
}
