/*
 * Lists the party in deck order, one panel per member, and sets eleven figures on each panel. init
 * reads the members from the database and gives each a slot number; makePanel uses that slot as
 * the key into four maps of Common and takes the base values from the character's level table.
 * percentOf makes a signed difference out of two values and signedPercent its text. The maps are
 * only read here, so they must be filled before the sheet opens; a slot they lack shows as +0%.
 */
#include "character/StatusLayer.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"
#include "home/HelpLayer.h"
#include "home/Main.h"
#include "home/WebViewADLayer.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <cmath>
#include <cstdio>
#include <iterator>

using engine::Size;
using engine::Vec2;
using engine::ui::Button;

namespace {

constexpr int kAdZ = 108;
constexpr float kPanelHeight = 360;

// A missing column reads as 0, the same as a stored 0, so callers cannot tell the two apart.
int field(const WXSqlite::Row& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? 0 : it->second;
}

// The slot's entry of one party map, or null (logged) when the battle built none.
template <class Map>
const typename Map::mapped_type* slotEntry(const Map& map, int slot, const char* what)
{
    // find rather than operator[], so a lookup leaves no empty entry behind in Common's maps. The
    // returned pointer leads into the map itself and holds only as long as that entry does.
    auto it = map.find(slot);
    if (it != map.end())
        return &it->second;
    engine::log("StatusLayer: no %s for party slot %d, shown as +0%%", what, slot);
    return nullptr;
}

template <class Entry>
auto valueOf(const Entry* entry, const typename Entry::key_type& key) -> typename Entry::mapped_type
{
    // A null entry and a missing key both give zero. For a key missing from an entry that exists,
    // percentOf then works on 0 and, with a usable base, yields -100, not the +0% of a missing
    // slot.
    if (!entry)
        return {};
    auto it = entry->find(key);
    return it == entry->end() ? typename Entry::mapped_type {} : it->second;
}

// x and y are fractions of the panel's size; name becomes the node name of the label.
struct ValueLabel {
    const char* name;
    float x;
    float y;
};

// In the order the sheet adds them.
constexpr ValueLabel kValues[] = {
    { "physicsAttack", 0.612f, 0.764f },  { "physicsDefense", 0.927f, 0.764f }, { "magicAttack", 0.612f, 0.634f },
    { "magicDefense", 0.927f, 0.634f },   { "speed", 0.612f, 0.509f },          { "criticalRate", 0.927f, 0.509f },
    { "criticalDamage", 0.612f, 0.386f }, { "maxHP", 0.927f, 0.386f },          { "recovery", 0.612f, 0.263f },
    { "coefficientWeak", 0.927f, 0.263f }, { "coefficientStrong", 0.612f, 0.14f },
};

} // namespace

StatusLayer* StatusLayer::create()
{
    auto* layer = new StatusLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

StatusLayer::~StatusLayer() = default;

std::string StatusLayer::signedPercent(int percent)
{
    // "%d" writes the minus itself, so only the plus is added by hand. The longest result,
    // "-2147483648%", takes 13 bytes with its terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%s%d%%", percent >= 0 ? "+" : "", percent);
    return text;
}

// For example 150 against a base of 120 is 125 percent and returns 25, while 90 against 120 is 75
// percent and returns -25.
int StatusLayer::percentOf(float value, float base, const char* what)
{
    // A zero base makes this infinity or NaN instead of stopping the program, and the test that
    // follows turns either into 0.
    const float percent = value / base * 100.0f;
    // Beyond a million percent the figure means nothing either, and lround would overflow.
    if (base == 0 || !std::isfinite(percent) || std::fabs(percent) > 1e6f) {
        engine::log("StatusLayer: %s of %f against a base of %f has no percentage, shown as +0%%", what, value, base);
        return 0;
    }
    // Rounded before the 100 comes off, and lround takes halves away from zero: 87.5 becomes 88
    // and returns -12, where rounding -12.5 would give -13.
    return static_cast<int>(std::lround(percent)) - 100;
}

bool StatusLayer::init()
{
    if (!Layer::init())
        return false;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    Popup::addCover(this);
    // Because of this shared name SwapLayer::rebuildFormation also checks the type before it
    // removes a node.
    setName("formationLayer");
    auto* common = Common::getInstance();
    ScreenHeader::add(this, common->getText(82));

    engine::ui::ListView* list = CharaScreen::addList(this, 0.733f, 0.923f);
    list->setName("statusList");

    // Slot 0 is kept for the leader, so the others count from 1.
    int nextSlot = 1;
    int place = 0;
    for (const auto& member : WXSqlite::getInstance()->selectData(
             "id, chara_id, level, leader_flag", "user_character", "deck_number > 0 ORDER BY deck_number ASC")) {
        // The leader takes slot 0 wherever he stands in the deck order and uses up no number: with
        // the leader second of three, the slots are 1, 0, 2. The panels themselves stay in deck
        // order and are named "member0", "member1" and so on by place.
        const int slot = field(member, "leader_flag") != 0 ? 0 : nextSlot++;
        engine::ui::Layout* panel = makePanel(field(member, "id"), field(member, "chara_id"), field(member, "level"), slot);
        panel->setName("member" + std::to_string(place++));
        list->pushBackCustomItem(panel);
    }

    engine::Node* footer = CharaScreen::addFooter(this, [this] {
        // The layer may be destroyed by this call, so the rest of the handler uses the director
        // and no member of the layer.
        removeFromParent();
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene() && director->getRunningScene()->getName() == "MainSub")
            director->replaceScene(Main::createScene());
    })->getParent();
    const Size fs = footer->getContentSize();
    Button* help = ArenaWidgets::button("btn_gohelp.png", [this] {
        if (auto* page = HelpLayer::create(13))
            addChild(page, CharaScreen::OVERLAY_Z);
    });
    help->setPosition(Vec2(fs.width * 0.945f, fs.height * 0.5f));
    footer->addChild(help, 0, "helpButton");

    // The ad belongs to the "Main" scene alone; under another scene, or with none running, the
    // sheet goes without it.
    auto* running = engine::Director::getInstance()->getRunningScene();
    if (running && running->getName() == "Main") {
        if (auto* ad = WebViewADLayer::create(Vec2(visible.width * 0.5f, 0)))
            addChild(ad, kAdZ);
    }
    return true;
}

engine::ui::Layout* StatusLayer::makePanel(int id, int charaId, int level, int slot)
{
    auto* common = Common::getInstance();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* panel = engine::ui::Layout::create();
    panel->setBackGroundImage("frame_status.png");
    panel->setContentSize(Size(visible.width, kPanelHeight));
    const Size ps = panel->getContentSize();
    // Places a node by fractions of the panel, so the layout follows the width of the screen.
    auto at = [&ps](engine::Node* node, float x, float y) { node->setPosition(ps.width * x, ps.height * y); };

    const Common::Table master = common->getCSV("chara_master");
    // Character ids start at 1 and rows at 0, so character 5 is read from row 4. This holds only
    // while chara_master lists the ids in order without gaps.
    const int row = charaId - 1;
    // Not const, because the lookup of "phase" further down uses operator[], which enters a 0 when
    // the key is absent.
    Common::IntMap evolution = common->getCharaEvolution(id);
    if (const int attribute = common->cellInt(master, row, CharaMasterParty::Attribute); attribute != 0) {
        engine::Sprite* icon = ArenaWidgets::sprite("icon_zokusei" + std::to_string(attribute) + "_mini.png");
        at(icon, 0.088f, 0.916f);
        panel->addChild(icon, 0, "attribute");
    }
    engine::Label* name = Popup::makeLabel(Common::cell(master, row, CharaMasterSheet::Name), 24);
    name->setAnchorPoint(Vec2(0, 0.5f));
    at(name, 0.124f, 0.916f);
    panel->addChild(name, 0, "name");

    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    // The last row stands for the highest level, so the level table has to be in rising order.
    const std::string maxLevel = Common::cell(levels, static_cast<int>(levels.size()) - 1, CharaLevel::Level);
    engine::Label* levelLabel = Popup::makeLabel(common->formatText(8, { level, maxLevel }), 24);
    at(levelLabel, 0.78f, 0.916f);
    panel->addChild(levelLabel, 0, "level");

    ss::Player* figure
        = CharaView::createFigure(CharaView::figureId(Common::cell(master, row, CharaMasterParty::SSId), evolution));
    figure->setScale(0.5f);
    figure->setFlippedX(true);
    at(figure, 0.19f, 0.5f);
    panel->addChild(figure, 0, "figure");

    CharaView::addMarks(panel, common->cellInt(master, row, CharaMasterParty::Rarity), evolution["phase"], 0.65f,
                        Vec2(ps.width * 0.08f, ps.height * 0.285f));

    // Base values of the member's level row; the maps hold what the battle made of them.
    const int base = level - 1;
    const float baseHP = common->cellFloat(levels, base, CharaLevel::HP);
    // One base serves both the physical and the magic attack, and the defense base likewise serves
    // both defenses.
    const float baseAttack = common->cellFloat(levels, base, CharaLevel::Attack);
    const float baseDefense = common->cellFloat(levels, base, CharaLevel::Defense);
    const float baseSpeed = common->cellFloat(levels, base, CharaLevel::Speed);
    // The four lookups are independent: a missing slot in one map zeroes only the figures that
    // draw on it.
    const auto* battle = slotEntry(common->mUserCharaBattleStatuses, slot, "battle values");
    const auto* speeds = slotEntry(common->mUserCharaSpeeds, slot, "speed");
    const auto* stats = slotEntry(common->mUserCharaStatuses, slot, "statuses");
    const auto* rates = slotEntry(common->mUserCharaSkillBDRates, slot, "buff rates");
    auto battleValue = [&](const char* key) { return valueOf(battle, key); };
    auto stat = [&](const char* key) { return valueOf(stats, key); };
    auto rate = [&](int kind) { return valueOf(rates, kind); };
    // These figures add a status to a buff rate, so both must be there: a recoverySkill of 100
    // without its rate would come out as 100 + 0 - 200 = -100.
    const bool statsKnown = stats && rates;
    // Paired with kValues by index, so both arrays must keep the same order and length. Speed
    // divides the base by the current value, the reverse of the others: base 100 against a current
    // 80 gives +25. The critical figures take off the common rate and the 100 a neutral buff
    // stands for: 30 - 10 + 120 - 100 = +40. Recovery adds two parts that are neutral at 100 each,
    // hence the 200: 120 + 110 - 200 = +30.
    int values[] = {
        battle ? percentOf(battleValue("physicsAttack"), baseAttack, "physicsAttack") : 0,
        battle ? percentOf(battleValue("physicsDefense"), baseDefense, "physicsDefense") : 0,
        battle ? percentOf(battleValue("magicAttack"), baseAttack, "magicAttack") : 0,
        battle ? percentOf(battleValue("magicDefense"), baseDefense, "magicDefense") : 0,
        speeds ? percentOf(baseSpeed, valueOf(speeds, "currentSpeed"), "currentSpeed") : 0,
        statsKnown ? stat("criticalRate") - static_cast<int>(common->getRate(1)) + rate(6) - 100 : 0,
        statsKnown ? stat("criticalDamage") - static_cast<int>(common->getRate(2)) + rate(7) - 100 : 0,
        battle ? percentOf(battleValue("maxHP"), baseHP, "maxHP") : 0,
        statsKnown ? stat("recoverySkill") + rate(9) - 200 : 0,
        statsKnown ? stat("coefficientWeak") + rate(10) - 100 : 0,
        statsKnown ? stat("coefficientStrong") + rate(11) - 100 : 0,
    };
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        engine::Label* label = Popup::makeLabel(signedPercent(values[i]), 13);
        // Anchored at the right edge, so longer figures grow to the left and the columns stay
        // aligned.
        label->setAnchorPoint(Vec2(1, 0.5f));
        at(label, kValues[i].x, kValues[i].y);
        // The speed label is still made and named but fully transparent. The std::string makes
        // this compare the text, not two addresses.
        if (std::string(kValues[i].name) == "speed")
            label->setOpacity(0);
        panel->addChild(label, 0, kValues[i].name);
    }
    return panel;
}
