// The formation screen's build: header, one slot per member and the empty slots.
#include "character/FormationLayer.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <string>

using engine::Label;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;

namespace {

// The height is fixed while the width follows the screen, so positions given as fractions spread
// out sideways only.
constexpr float kSlotHeight = 360;
// Where the four stats and their differences stand on a slot, in the order of STAT_LABELS.
const Vec2 kStatPlaces[] = {{0.604f, 0.762f}, {0.92f, 0.762f}, {0.604f, 0.637f}, {0.92f, 0.637f}};

// The size has to be set before the slot is handed out, because place() multiplies by it for the
// children.
Layout* createSlot(const std::string& background)
{
    Layout* slot = Layout::create();
    slot->setBackGroundImage(background);
    slot->setContentSize(Size(engine::Director::getInstance()->getVisibleSize().width, kSlotHeight));
    return slot;
}

// Gives null for a missing child as well as for one that is no label, so callers that use the
// result directly must have added the label first.
Label* slotLabel(Layout* slot, const std::string& name)
{
    return dynamic_cast<Label*>(slot->getChildByName(name));
}

} // namespace

// A layer whose init() fails is deleted by hand, as it has not reached the autorelease pool yet.
// On success the pool holds the reference, and the caller must add the layer to a parent to keep
// it.
FormationLayer* FormationLayer::create()
{
    auto* layer = new FormationLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FormationLayer::~FormationLayer() = default;

// On a slot 640 wide and 360 high, (0.5, 0.112) becomes (320, 40.32).
Vec2 FormationLayer::place(const Layout* slot, float x, float y)
{
    const Size size = slot->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

// The party is read once here, and both the header's count and the slots come from that one
// result. A deck_number above 0 marks a member and also gives the order of the slots.
bool FormationLayer::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    engine::LayerColor* cover = Popup::addCover(this);
    setName("formationLayer");

    auto party = WXSqlite::getInstance()->selectData("id, chara_id, level, leader_flag", "user_character",
                                                     "deck_number > 0 ORDER BY deck_number ASC");
    setHeader(static_cast<int>(party.size()));

    engine::ui::ListView* list = CharaScreen::addList(cover, 0.733f, 0.923f);
    const Common::Table master = Common::getInstance()->getCSV("chara_master");
    for (auto& row : party)
        list->pushBackCustomItem(createMemberSlot(list, master, row));
    // Fills the list up to PARTY_SIZE: three members leave one pass, for slot 4, and a full party
    // leaves none.
    for (int slot = static_cast<int>(party.size()) + 1; slot <= PARTY_SIZE; ++slot)
        list->pushBackCustomItem(createEmptySlot());

    CharaScreen::addFooter(cover, [this] { back(); });
    if (auto* menu = CharaOperationMenuLayer::create("formation"))
        addChild(menu, OVERLAY_Z, "menu");
    return true;
}

// The count comes from init() instead of a second query, so it agrees with the slots in the list.
void FormationLayer::setHeader(int members)
{
    Common* common = Common::getInstance();
    engine::Sprite* header = ScreenHeader::add(this, common->getText(10));
    const Size hs = header->getContentSize();
    // Above the currency frames, which reach over its right end.
    CharaScreen::addLabel(header, common->formatText(11, {members, PARTY_SIZE}), 24, Vec2(1, 0.5f),
                          Vec2(hs.width * 0.33f, hs.height * 0.5f), "partyCount")
        ->setLocalZOrder(1);
    CharaScreen::addCurrency(header, CharaScreen::Currency::Diamond, this);
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);
}

// The order of the steps matters. The name comes before the evolution button that aligns with it,
// the figure before the level-up handler that copies its pointer, and the level texts last, when
// their labels exist. The row is a copy because operator[] may add a key to it.
Layout* FormationLayer::createMemberSlot(engine::ui::ListView* list, const Common::Table& master, Common::IntMap row)
{
    Common* common = Common::getInstance();
    Member member;
    member.id = row["id"];
    // Kinds count from 1 and table rows from 0, so kind 12 stands in row 11.
    const int masterRow = row["chara_id"] - 1;
    Common::IntMap evolution = common->getCharaEvolution(member.id);
    member.evolutionCount = evolution["count"];
    // Every kind has a level table of its own, chara/chara_12 for kind 12, and the highest level
    // is derived from it below.
    member.levels = common->getCSV("chara/chara_" + std::to_string(row["chara_id"]));
    member.breakthroughs = common->getCSV("lvbreakthrough");
    member.maxLevel = CharaView::maxLevel(member.levels);

    Layout* slot = createSlot(member.evolutionCount >= 1 ? "frame_hensei_evolution.png" : "frame_hensei.png");
    slot->setName("member" + std::to_string(member.id));
    member.slot = slot;
    const std::string attribute = Common::cell(master, masterRow, CharaMasterParty::Attribute);
    // The attribute's text becomes part of the picture's name: "2" loads icon_zokusei2_mini.png.
    // Zero and an empty cell mean no mark.
    if (attribute != "0" && !attribute.empty()) {
        engine::Sprite* mark = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
        mark->setPosition(place(slot, 0.088f, 0.916f));
        slot->addChild(mark, 0, "attributeMark");
    }
    CharaScreen::addLabel(slot, Common::cell(master, masterRow, CharaMasterSheet::Name), 24, Vec2(0, 0.5f),
                          place(slot, 0.124f, 0.916f), "nameText");
    addEvolutionButton(slot, member.id, evolution);
    // This label and the stats stay blank until showLevel() fills them at the end.
    CharaScreen::addLabel(slot, "", 24, Vec2(0.5f, 0.5f), place(slot, 0.78f, 0.916f), "levelText");
    for (int i = 0; i < 4; ++i)
        CharaScreen::addLabel(slot, "", 24, Vec2(1, 0.5f), place(slot, kStatPlaces[i].x, kStatPlaces[i].y),
                              STAT_LABELS[i]);
    // The difference labels lie exactly on the stat labels and start hidden, so the two do not
    // overlap at first.
    for (int i = 0; i < 4; ++i) {
        Label* next = CharaScreen::addLabel(slot, "", 24, Vec2(1, 0.5f),
                                            place(slot, kStatPlaces[i].x, kStatPlaces[i].y),
                                            std::string(STAT_LABELS[i]) + "Next");
        next->setVisible(false);
    }
    // The speed row is never shown.
    slotLabel(slot, "speedText")->setOpacity(0);
    // With opacity 0 the label stays unseen even if something later makes it visible.
    slotLabel(slot, "speedTextNext")->setOpacity(0);
    // Made before the level-up button, whose handler keeps it; added after the buttons.
    member.figure
        = CharaView::createFigure(CharaView::figureId(Common::cell(master, masterRow, CharaMasterParty::SSId), evolution));
    // The handler made here copies member, so its other fields must be set by now; levelUpButton
    // is filled in by the call itself.
    addLevelUpButton(member);
    addMemberButtons(slot, list, row);

    member.figure->setScale(0.5f);
    member.figure->setFlippedX(true);
    member.figure->setPosition(place(slot, 0.19f, 0.5f));
    slot->addChild(member.figure, 0, "figure");
    CharaView::addMarks(slot, common->cellInt(master, masterRow, CharaMasterParty::Rarity), evolution["phase"], 0.65f,
                        place(slot, 0.08f, 0.28f));
    // Comes after the buttons, because it needs the levelUpButton that addLevelUpButton() stored
    // in member.
    showLevel(member, row["level"]);
    return slot;
}

// Carries only the swap button, at the same spot as on a member's slot. It has no leader icon,
// which is how changeLeader() passes it over.
Layout* FormationLayer::createEmptySlot()
{
    Layout* slot = createSlot("frame_hensei.png");
    slot->setName("emptySlot");
    Button* swap = ArenaWidgets::button("btn_irekae.png", [this] {
        // The guide has to be up before openSwap() looks for it. The 0 names no member and asks
        // for a free place.
        checkTutorial();
        openSwap(0);
    });
    swap->setPosition(place(slot, 0.79f, 0.112f));
    slot->addChild(swap, 0, "swapButton");
    return slot;
}

// Serves both the first build of a slot and each level bought afterwards, so both show the level
// by the same rule.
void FormationLayer::showLevel(const Member& member, int level)
{
    // The formation compares with the next level's table values as they stand.
    LevelUpStep::showLevel(member.slot, member.levelUpButton, member, level, LevelUpStep::NextLevel::Raw);
}

