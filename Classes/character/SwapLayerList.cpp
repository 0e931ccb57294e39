// The swap screen's candidate list: every owned character outside the party, sorted and
// filtered as the sort popup chose, in rows of four icon cells.
#include "character/SwapLayer.h"

#include "Common.h"
#include "Popup.h"
#include "TextFormat.h"
#include "arena/ArenaWidgets.h"
#include "battle/BattleTableColumns.h"
#include "character/CharaScreen.h"
#include "character/CharaView.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <cmath>

using engine::Size;
using engine::Vec2;
using engine::ui::Button;

namespace {

constexpr float kRowHeight = 140;
// Centres of the four cells as fractions of the width. The count is tied to the two "% 4" in
// setSwapListView; a fifth column needs all three changed.
constexpr float kColumns[] = { 0.15f, 0.383f, 0.617f, 0.85f };
constexpr float kMarkScale = 0.54f;

} // namespace

// Builds the list from nothing each time, so a new sort order or filter shows as soon as the
// sorted records are fetched again. mMemberID must be set by then, as it picks the layout.
void SwapLayer::setSwapListView()
{
    if (engine::Node* old = getChildByName("swaplistView"))
        old->removeFromParent();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    const bool adding = mMemberID == 0;
    // In add mode the comparison frame is hidden, and the list takes over its room: 0.73 of the
    // height instead of 0.46.
    engine::ui::ListView* list = CharaScreen::addList(this, adding ? 0.73f : 0.46f, adding ? 0.92f : 0.65f);
    list->setName("swaplistView");

    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    std::vector<Common::IntMap> candidates;
    // Copied in the order received, which keeps the player's sorting. A record without
    // "deck_number" is left out, and the count test keeps at() from throwing on it.
    for (const auto& record : common->getSortedUserCharaRecords())
        if (record.count("deck_number") && record.at("deck_number") == 0)
            candidates.push_back(record);

    // One query and one table read for the whole list, whatever its length.
    const std::map<int, int> evolutionCounts = common->getCharaEvolutionCounts();
    const std::string levelText = common->getText(34);
    engine::ui::Layout* row = nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A new row opens at every fourth candidate, the first included, so row is set before its
        // first use. Six candidates make one row of four and one of two.
        if (i % 4 == 0) {
            row = engine::ui::Layout::create();
            row->setTouchEnabled(false);
            row->setContentSize(Size(visible.width, kRowHeight));
            list->pushBackCustomItem(row);
        }
        const Common::IntMap& record = candidates[i];
        const int id = record.at("id");
        const int charaRow = record.at("chara_id") - 1;
        // A character with no entry has no evolutions and counts as 0. The result is not const,
        // because "phase" is read below with operator[].
        auto evolved = evolutionCounts.find(id);
        Common::IntMap evolution = common->charaEvolutionOf(master, charaRow + 1,
                                                            evolved == evolutionCounts.end() ? 0 : evolved->second);
        const std::string icon = CharaView::iconPicture(Common::cell(master, charaRow, CharaMasterParty::IconId), evolution);
        const int attribute = common->cellInt(master, charaRow, CharaMasterParty::Attribute);
        const int rarity = common->cellInt(master, charaRow, CharaMasterParty::Rarity);
        const Vec2 at(visible.width * kColumns[i % 4], kRowHeight * 0.5f);

        // Added before the button, so the rarity box is drawn behind the icon.
        engine::Sprite* box = ArenaWidgets::sprite("box/box_rare_" + std::to_string(rarity) + ".png");
        box->setPosition(at);
        row->addChild(box);
        Button* cell = Button::create(icon, icon);
        // Without the picture an empty button takes the place, so the frame, level and marks below
        // still have a parent.
        if (!cell) {
            engine::log("SwapLayer: no picture %s", icon.c_str());
            cell = Button::create();
        }
        cell->setPosition(at);
        // The id is captured by value: record refers into candidates, a local that is gone long
        // before the tap.
        cell->addTouchEventListener([this, id](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED)
                chooseCandidate(id);
        });
        row->addChild(cell, 0, "candidate" + std::to_string(id));
        const Size cs = cell->getContentSize();
        if (attribute != 0) {
            engine::Sprite* frame = ArenaWidgets::sprite("box/box_zokusei_" + std::to_string(attribute) + ".png");
            frame->setPosition(cs.width * 0.5f, cs.height * 0.5f);
            cell->addChild(frame, 0, "attribute");
        }
        // The pattern was fetched once before the loop; here only the level is filled in. Its
        // right anchor keeps longer numbers inside the cell's corner.
        engine::Label* level = Popup::makeLabel(TextFormat::format(levelText, { record.at("level") }), 20);
        level->setAnchorPoint(Vec2(1, 0.5f));
        level->setPosition(cs.width * 0.95f, cs.height * 0.88f);
        cell->addChild(level, 0, "level");
        CharaView::addMarks(cell, rarity, evolution["phase"], kMarkScale, Vec2(cs.width * 0.12f, cs.height * 0.12f));
    }
}
