// The evolution screen's panels: the preview of the next evolution with its material, and the
// base and the partner as they stand.
#include "character/EvolutionLayer.h"

#include "CharaMasterColumns.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// What a panel shows of an owned character, read once.
struct Shown {
    // 0 until a row is found, which the range check in readShown then turns down.
    int charaId = 0;
    int level = 0;
    std::vector<std::string> master;
    Common::IntMap evolution;
    Common::Table levels;

    // A row shorter than expected gives an empty text instead of a read past its end.
    std::string field(int column) const { return column < static_cast<int>(master.size()) ? master[column] : ""; }
    int number(int column) const { return Common::getInstance()->stoi(field(column)); }
};

// False (logged) when the character's row, its master row or its level table is missing.
bool readShown(int userCharaId, Shown& shown)
{
    Common* common = Common::getInstance();
    auto rows = WXSqlite::getInstance()->selectData(
        "chara_id, level", "user_character", "id = " + std::to_string(userCharaId));
    // No row leaves charaId at 0, so a missing character ends in the master check below and needs
    // no branch of its own.
    if (!rows.empty()) {
        shown.charaId = rows[0]["chara_id"];
        shown.level = rows[0]["level"];
    }
    const Common::Table master = common->getCSV("chara_master");
    // Ids start at 1 and rows at 0, so id 12 is row 11. The check keeps that index inside the
    // table.
    if (shown.charaId < 1 || shown.charaId > static_cast<int>(master.size())) {
        engine::log("EvolutionLayer: character %d has no master row", userCharaId);
        return false;
    }
    shown.master = master[shown.charaId - 1];
    shown.evolution = common->getCharaEvolution(userCharaId);
    shown.levels = common->getCSV("chara/chara_" + std::to_string(shown.charaId));
    // An empty level table fails here too, since no level from 1 up fits into zero rows. On false
    // the struct is only partly filled and must not be shown.
    if (shown.level < 1 || shown.level > static_cast<int>(shown.levels.size())) {
        engine::log("EvolutionLayer: character %d has no row for level %d", userCharaId, shown.level);
        return false;
    }
    return true;
}

// Turns fractions of the panel into its own coordinates: (0.5, 0.16) on a panel of 312 x 300 is
// (156, 48).
Vec2 place(const engine::Node* panel, float x, float y)
{
    const Size size = panel->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

std::string levelLine(const Shown& shown)
{
    // The second number is where the character stops for now and not its final level: at level 25
    // with break-throughs at 30 and 50 and a table up to 60, it is 29.
    const int cap = CharaView::levelCap(
        Common::getInstance()->getCSV("lvbreakthrough"), shown.level, CharaView::maxLevel(shown.levels));
    return Common::getInstance()->formatText(8, { shown.level, std::to_string(cap) });
}

// HP, attack, speed (never seen) and defense, anchored middle-right at their places.
void addStats(engine::Node* panel, const CharaView::Stats& stats, const Vec2 (&places)[4], float size)
{
    // Texts, names and the caller's places are matched by index, so all three keep the order HP,
    // attack, speed, defense.
    const std::string texts[] = { std::to_string(stats.hp), std::to_string(stats.attack),
        Common::getInstance()->formatText(9, { stats.speedText }), std::to_string(stats.defense) };
    const char* names[] = { "hpText", "attackText", "speedText", "defenseText" };
    for (int i = 0; i < 4; ++i)
        CharaScreen::addLabel(panel, texts[i], size, Vec2(1, 0.5f), places[i], names[i]);
    // The label keeps its text and its name and is only made fully transparent.
    panel->getChildByName("speedText")->setOpacity(0);
}

void addAttributeMark(engine::Node* panel, const std::string& attribute, const Vec2& at)
{
    // 0 stands for no attribute, so no mark is added. Otherwise the text goes into the file name
    // as it is: "3" gives "icon_zokusei3_mini.png".
    if (Common::getInstance()->stoi(attribute) == 0)
        return;
    engine::Sprite* mark = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
    mark->setPosition(at);
    panel->addChild(mark, 0, "attributeMark");
}

void addFigure(engine::Node* panel, const std::string& id, const Vec2& at)
{
    ss::Player* figure = CharaView::createFigure(id);
    figure->setScale(0.5f);
    // Mirrored, so the figure faces the other way from how it was drawn.
    figure->setFlippedX(true);
    figure->setPosition(at);
    panel->addChild(figure, 0, "figure");
}

// Adds the panel without looking for one of the same name. Whoever fills a frame a second time has
// to remove the old panel first.
engine::Layer* addPanel(engine::Node* frame, const Size& size, const Vec2& at, const std::string& name)
{
    auto* panel = engine::Layer::create();
    panel->setContentSize(size);
    panel->setPosition(at);
    frame->addChild(panel, 0, name);
    return panel;
}

} // namespace

// Shows the base as it would be one evolution further on, at its present level. Everything
// numbered here therefore uses count + 1, while the material is looked up with the evolutions
// already done.
void EvolutionLayer::setFrameAfterEvolutionLayer(int userCharaId)
{
    namespace E = CharaMasterEvolution;
    engine::Node* frame = getChildByName("frameAfterEvolution");
    if (!frame)
        return;
    engine::Layer* panel = addPanel(frame, frame->getContentSize(), Vec2(0, 0), "frameAfterEvolutionLayer");
    Shown shown;
    // The order matters: the evolution map is filled only when the read succeeds, and at() throws
    // on a missing key. Leaving here keeps an empty panel in the frame and does not touch the
    // materials flag.
    if (!readShown(userCharaId, shown) || shown.evolution.at("evolvableFlag") == 0)
        return;
    Common* common = Common::getInstance();
    const int count = shown.evolution.at("count");
    // The material by the rule the step uses; the phase the count to be reached lies in.
    const GrowthRules::Material material = GrowthRules::material(shown.master, count);
    // With a last count of 3 for the first phase, counts 0 to 2 lead to evolutions 1 to 3 and stay
    // in it, while count 3 leads to the fourth and shows the second phase.
    const bool firstPhase = count < shown.number(E::Phase1LastCount);
    // Taken from the master row by phase, because the evolution map describes the character as it
    // is now.
    const std::string figureId = shown.field(firstPhase ? CharaMaster::Phase1SSId : CharaMaster::Phase2SSId);

    // Title line.
    addAttributeMark(panel, shown.field(CharaMasterParty::Attribute), place(panel, 0.06f, 0.916f));
    engine::Label* name = CharaScreen::addLabel(
        panel, shown.field(CharaMasterSheet::Name), 24, Vec2(0, 0.5f), place(panel, 0.097f, 0.916f), "nameText");
    // The button's picture serves as a plain sprite here: it carries the number and takes no taps.
    engine::Sprite* number = ArenaWidgets::sprite("btn_evolution.png");
    number->setPosition(panel->getContentSize().width * 0.515f, name->getPositionY());
    panel->addChild(number, 0, "evolutionNumber");
    CharaScreen::addLabel(
        number, std::to_string(count + 1), 20, Vec2(0.5f, 0.5f), place(number, 0.7f, 0.5f), "countText");
    CharaScreen::addLabel(panel, levelLine(shown), 24, Vec2(0.5f, 0.5f), place(panel, 0.8f, 0.916f), "levelText");

    // The numbers after the evolution: the factors of the evolution to come.
    const Vec2 places[] = { place(panel, 0.611f, 0.762f), place(panel, 0.95f, 0.762f), place(panel, 0.611f, 0.637f),
        place(panel, 0.95f, 0.637f) };
    // A base evolved twice is shown with the factors for count 3, which is row 2 of "evolution".
    // If that row is missing, the plain stats of the level appear.
    addStats(panel, CharaView::shownStats(shown.levels, shown.level, count + 1), places, 24);

    // Material line.
    const Common::Table master = common->getCSV("chara_master");
    // A material id outside the table gives an empty row, so the fields below read as empty text
    // and nothing is indexed out of range.
    const std::vector<std::string> materialRow
        = material.charaId >= 1 && material.charaId <= static_cast<int>(master.size()) ? master[material.charaId - 1]
                                                                                       : std::vector<std::string> {};
    auto materialField
        = [&](int column) { return column < static_cast<int>(materialRow.size()) ? materialRow[column] : ""; };
    // The rarity passes through a number, so the file name gets plain digits whatever the cell's
    // spelling.
    engine::Sprite* box = ArenaWidgets::sprite(
        "box/box_rare_" + std::to_string(common->stoi(materialField(CharaMasterParty::Rarity))) + ".png");
    box->setScale(0.34f);
    box->setPosition(place(panel, 0.35f, 0.11f));
    panel->addChild(box, 0, "materialFrame");
    engine::Sprite* icon = ArenaWidgets::sprite("chara/" + materialField(CharaMasterParty::IconId) + ".png");
    // Placed by the box's unscaled size, because a child lives in its parent's own coordinates.
    // The box's scale of 0.34 then shrinks the icon and the badge along with it.
    icon->setPosition(place(box, 0.5f, 0.5f));
    box->addChild(icon, 0, "materialIcon");
    if (const int attribute = common->stoi(materialField(CharaMasterParty::Attribute)); attribute != 0) {
        engine::Sprite* badge = ArenaWidgets::sprite("box/box_zokusei_" + std::to_string(attribute) + ".png");
        badge->setPosition(place(box, 0.5f, 0.5f));
        box->addChild(badge, 0, "materialAttribute");
    }
    CharaScreen::addLabel(
        panel, materialField(CharaMasterSheet::Name), 16, Vec2(0, 0.5f), place(panel, 0.4f, 0.14f), "materialName");
    // The "0" only holds the place. The tag lets the real count be written later without building
    // the preview again.
    CharaScreen::addLabel(panel, "0", 16, Vec2(0, 0.5f), place(panel, 0.49f, 0.077f), "materialOwned")
        ->setTag(MATERIAL_COUNT_TAG);
    engine::ui::Button* plus = ArenaWidgets::button("btn_plus.png", [this] { openMaterialShop(); });
    plus->setPosition(Vec2(panel->getContentSize().width * 0.675f, box->getPositionY()));
    panel->addChild(plus, 0, "materialPlus");
    // Anchored at its bottom right, so a number with more digits grows to the left.
    CharaScreen::addLabel(
        panel, std::to_string(material.needed), 24, Vec2(1, 0), place(panel, 0.873f, 0.05f), "materialNeeded");
    // Has to come after the count label is in the panel. It also settles whether the materials
    // suffice, which the evolve button depends on.
    countMaterials();

    addFigure(panel, figureId, place(panel, 0.171f, 0.5f));
    // The marks show the phase to come, one or two: a rarity of 4 in the second phase gives six
    // marks, 18.85 apart.
    CharaView::addMarks(
        panel, shown.number(CharaMasterParty::Rarity), firstPhase ? 1 : 2, 0.65f, place(panel, 0.06f, 0.285f));
}

// Shows either side with its present stats, level and figure. The base fills the left half, and
// the partner's panel starts at the middle of the frame.
void EvolutionLayer::setFrameEvolutionLayer(bool isLeft, int userCharaId)
{
    engine::Node* frame = getChildByName("frameEvolution");
    if (!frame)
        return;
    const Vec2 at(isLeft ? 0 : frame->getContentSize().width * 0.5f, 0);
    // The size is fixed, so the fractions below refer to 312 x 300 and not to the frame. The names
    // differ by side, which lets pick remove the right panel alone.
    engine::Layer* panel
        = addPanel(frame, Size(312, 300), at, isLeft ? "frameEvolutionLayerLeft" : "frameEvolutionLayerRight");
    Shown shown;
    if (!readShown(userCharaId, shown))
        return;
    // Set only after a successful read, and only for the base: the partner's kind is recorded by
    // pick.
    if (isLeft)
        mBaseCharaId = shown.charaId;

    CharaScreen::addLabel(panel, levelLine(shown), 20, Vec2(0.5f, 0.5f), place(panel, 0.69f, 0.92f), "levelText");
    addAttributeMark(panel, shown.field(CharaMasterParty::Attribute), place(panel, 0.51f, 0.777f));
    CharaScreen::addLabel(
        panel, shown.field(CharaMasterSheet::Name), 16, Vec2(0, 0.5f), place(panel, 0.58f, 0.777f), "nameText");
    // Listed in the order addStats expects, which is not the order on screen: from the top stand
    // HP, the transparent speed, attack and defense.
    const Vec2 places[] = { place(panel, 0.92f, 0.66f), place(panel, 0.92f, 0.433f), place(panel, 0.92f, 0.548f),
        place(panel, 0.92f, 0.322f) };
    // Here the count goes in unchanged, since these are the stats before the evolution.
    addStats(panel, CharaView::shownStats(shown.levels, shown.level, shown.evolution.at("count")), places, 20);

    // The id is captured by value and outlives this call. The sheet goes on this screen's parent,
    // so it is a sibling of the screen and not part of it, and the parent is looked up at the tap.
    engine::ui::Button* info = ArenaWidgets::button("btn_info3.png", [this, userCharaId] {
        if (getParent())
            if (auto* sheet = CharaMoreDetailLayer::create(userCharaId, 2))
                getParent()->addChild(sheet, OVERLAY_Z);
    });
    info->setPosition(place(panel, 0.5f, 0.16f));
    panel->addChild(info, 0, "infoButton");

    // An evolved character shows the figure of its evolution, and the master's figure stands in
    // when there is none.
    addFigure(
        panel, CharaView::figureId(shown.field(CharaMasterParty::SSId), shown.evolution), place(panel, 0.26f, 0.5f));
    // Phase 0 adds nothing, so a character that has not evolved shows its rarity marks alone.
    CharaView::addMarks(
        panel, shown.number(CharaMasterParty::Rarity), shown.evolution.at("phase"), 0.55f, place(panel, 0.08f, 0.3f));
}
