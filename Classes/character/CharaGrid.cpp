/*
 * Builds a scrolling grid of owned characters on a screen. build() drops the earlier list of the
 * same name, reads the master table and evolution counts once, then turns each kept record into a
 * Cell with a tappable button. The decorate hook may change the cell before the tap handler's copy
 * is filled. The Cell methods read from the copied master row, and dim() marks a button that
 * cannot be chosen.
 */
#include "character/CharaGrid.h"

#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <map>

using engine::Size;
using engine::Vec2;

namespace {

// Cell centres as shares of the visible width, about 0.233 apart: a width of 640 puts them at 96,
// 245, 395 and 544.
const float kCellX[CharaGrid::PER_ROW] = {0.15f, 0.383f, 0.617f, 0.85f};

} // namespace

std::vector<Common::IntMap> CharaGrid::records()
{
    return Common::getInstance()->getSortedUserCharaRecords();
}

std::string CharaGrid::Cell::attribute() const
{
    // An empty or short master row gives "0", which build() takes as no badge.
    return CharaMasterParty::Attribute < static_cast<int>(master.size()) ? master[CharaMasterParty::Attribute] : "0";
}

std::string CharaGrid::Cell::name() const
{
    return CharaMasterSheet::Name < static_cast<int>(master.size()) ? master[CharaMasterSheet::Name] : "";
}

int CharaGrid::Cell::rarity() const
{
    // Without a master row the rarity is 0, and build() then asks for box_rare_0.png as the frame.
    return CharaMasterParty::Rarity < static_cast<int>(master.size())
        ? Common::getInstance()->stoi(master[CharaMasterParty::Rarity])
        : 0;
}

std::string CharaGrid::Cell::figureId() const
{
    const std::string masterId = CharaMasterParty::SSId < static_cast<int>(master.size()) ? master[CharaMasterParty::SSId] : "";
    return CharaView::figureId(masterId, evolution);
}

engine::ui::ListView* CharaGrid::build(engine::Node* screen, const Options& options)
{
    // Without this a rebuild would lay a second list over the first.
    if (engine::Node* old = screen->getChildByName(options.name))
        screen->removeChild(old);
    engine::ui::ListView* list = CharaScreen::addList(screen, options.height, options.top);
    // addList() calls its node "list"; the option's name replaces that, so the next build can find
    // and remove this one.
    list->setName(options.name);

    Common* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    // One query and one table read for every cell's evolution map: a read per cell opens the
    // database twice and parses the table again, which made a grid of 200 cost about 100 ms.
    const std::map<int, int> evolutionCounts = common->getCharaEvolutionCounts();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Layout* row = nullptr;
    int inRow = 0;
    for (const Common::IntMap& record : records()) {
        // Skipped before a row is opened, so left-out records leave neither gaps nor empty rows.
        if (options.keep && !options.keep(record))
            continue;
        // Nine kept records open rows at the first, fifth and ninth, the last row holding a single
        // cell.
        if (!row || inRow == PER_ROW) {
            row = engine::ui::Layout::create();
            row->setContentSize(Size(visible.width, ROW_HEIGHT));
            list->pushBackCustomItem(row);
            inRow = 0;
        }
        Cell cell;
        cell.record = record;
        // Kind ids count from 1 and table rows from 0, so chara_id 12 reads row 11. An id outside
        // the table leaves master empty and the Cell methods on their fallbacks.
        const int masterRow = record.at("chara_id") - 1;
        if (masterRow >= 0 && masterRow < static_cast<int>(master.size()))
            cell.master = master[masterRow];
        // A character without an entry in the map counts as evolved 0 times.
        const auto evolved = evolutionCounts.find(record.at("id"));
        cell.evolution = common->charaEvolutionOf(master, record.at("chara_id"),
                                                  evolved == evolutionCounts.end() ? 0 : evolved->second);
        const Vec2 centre(visible.width * kCellX[inRow], ROW_HEIGHT * 0.5f);
        const std::string id = std::to_string(record.at("id"));

        engine::Sprite* frame = ArenaWidgets::sprite("box/box_rare_" + std::to_string(cell.rarity()) + ".png");
        frame->setPosition(centre);
        row->addChild(frame, 0, "frame" + id);
        const std::string iconId = CharaMasterParty::IconId < static_cast<int>(cell.master.size())
            ? cell.master[CharaMasterParty::IconId]
            : "";
        auto onTap = options.onTap;
        // The cell's own copy: the button outlives this loop.
        auto tapped = std::make_shared<Cell>();
        // The shared Cell is still empty here and is filled at the end of the pass, so a tap also
        // sees the button pointer and whatever decorate changed.
        cell.button = ArenaWidgets::button(CharaView::iconPicture(iconId, cell.evolution), [onTap, tapped] {
            if (onTap)
                onTap(*tapped);
        });
        cell.button->setPosition(centre);
        row->addChild(cell.button, 1, "chara" + id);

        const Size bs = cell.button->getContentSize();
        const std::string attribute = cell.attribute();
        if (common->stoi(attribute) != 0) {
            engine::Sprite* badge = ArenaWidgets::sprite("box/box_zokusei_" + attribute + ".png");
            badge->setPosition(bs.width * 0.5f, bs.height * 0.5f);
            cell.button->addChild(badge, 0, "attribute");
        }
        CharaScreen::addLabel(cell.button, common->formatText(34, {record.at("level")}), 20, Vec2(1, 0.5f),
                              Vec2(bs.width * 0.95f, bs.height * 0.88f), "level");
        CharaView::addMarks(cell.button, cell.rarity(), cell.evolution["phase"], 0.54f,
                            Vec2(bs.width * 0.12f, bs.height * 0.12f));
        if (options.decorate)
            options.decorate(cell);
        *tapped = cell;
        ++inRow;
    }
    return list;
}

void CharaGrid::dim(engine::ui::Button* button)
{
    button->setEnabled(false);
    // Set after setEnabled(false), so the picture keeps its normal look and only the shade darkens
    // it.
    button->setBright(true);
    const Size bs = button->getContentSize();
    // Z 10 lifts the shade over the badge and the level label, both added at 0.
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), bs.width, bs.height);
    button->addChild(shade, 10, "dim");
}
