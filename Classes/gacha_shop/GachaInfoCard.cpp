/*
 * Builds a character's card from two tables: chara_master gives what holds at every level, such as
 * name, rarity and grades, and the character's own level table gives the stats of one level. The
 * parts are children of the card, most of them placed at fractions of its size, so they move and
 * hide with it. The skill list is opened separately, from the function a caller hands in for the
 * info button.
 */
#include "gacha_shop/GachaInfoCard.h"

#include "character/CharaTableColumns.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Popup.h"
#include "Sound.h"
#include "arena/ArenaWidgets.h"
#include "battle/FightWidgets.h"
#include "character/SkillListLayer.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

using engine::Sprite;
using engine::Vec2;

namespace {

// Fractions of the card's width: on a card 600 wide the labels end at 432 and the bars are centred
// at 504.
constexpr float kStatX = 0.72f;
constexpr float kBarX = 0.84f;
const engine::Color3B kDimmedPip(60, 27, 2);

// One stat row: the label right-aligned at (kStatX, y) and its grade bar beside it.
void addStatRow(
    Sprite* card, const std::string& text, float y, int grade, const char* name, bool visible, bool backVisible)
{
    const engine::Size size = card->getContentSize();
    engine::Label* label = Popup::makeLabel(text, 20);
    label->setAnchorPoint(Vec2(1, 0.5f));
    label->setPosition(size.width * kStatX, size.height * y);
    card->addChild(label, 0, name);
    Sprite* back = ArenaWidgets::sprite("bar_frame_back.png");
    back->setPosition(size.width * kBarX, size.height * y);
    card->addChild(back, 0, std::string(name) + "Bar");
    // The grade is multiplied by 10 for the bar, so grade 7 is passed as 70.
    engine::ProgressTimer* bar
        = FightWidgets::bar(back, "bar_color2.png", "bar_frame.png", "grade", static_cast<float>(grade) * 10);
    if (visible)
        return;
    // Opacity is set node by node, so the label, the bar and whatever else hangs on back can
    // vanish while back itself stays in sight.
    label->setOpacity(0);
    bar->setOpacity(0);
    for (engine::Node* child : back->getChildren())
        child->setOpacity(0);
    if (!backVisible)
        back->setOpacity(0);
}

} // namespace

Sprite* GachaInfoCard::create(int charaId, int level, bool speedBackShown, const std::function<void()>& onInfo)
{
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    // Ids and levels count from 1 and rows from 0: character 12 at level 5 is read from master row
    // 11 and level row 4.
    const int row = charaId - 1;
    const int levelRow = level - 1;
    const std::string attribute = Common::cell(master, row, CharaMasterParty::Attribute);
    const int rarity = common->cellInt(master, row, CharaMasterParty::Rarity);
    // The highest level is taken from the last row of the level table; an empty table gives an
    // empty text, as it has no last row to read.
    const std::string maxLevel
        = levels.empty() ? "" : Common::cell(levels, static_cast<int>(levels.size()) - 1, CharaLevel::Level);

    Sprite* card = ArenaWidgets::sprite("frame_info2.png");
    card->setAnchorPoint(Vec2(0.5f, 1));
    const engine::Size size = card->getContentSize();
    const float top = size.height * 0.9f;

    // Attribute 0 gets no icon. Any other number becomes part of the file name, so 3 loads
    // "icon_zokusei3_mini.png".
    if (common->stoi(attribute) != 0) {
        Sprite* icon = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
        icon->setPosition(size.width * 0.06f, top);
        card->addChild(icon, 0, "attribute");
    }
    engine::Label* name = Popup::makeLabel(Common::cell(master, row, CharaMasterSheet::Name), 24);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(size.width * 0.1f, top);
    card->addChild(name, 0, "name");
    // All six pips are drawn and those above the rarity are darkened: rarity 4 leaves pips 1 to 4
    // bright and dims 5 and 6. The step of 29 is fixed and does not grow with the card.
    for (int i = 1; i <= 6; ++i) {
        Sprite* pip = ArenaWidgets::sprite("icon_try.png");
        pip->setPosition(size.width * 0.29f + 29.f * static_cast<float>(i), top);
        if (i > rarity)
            pip->setColor(kDimmedPip);
        card->addChild(pip, 0, "pip" + std::to_string(i));
    }
    engine::Label* levelLine = Popup::makeLabel(common->formatText(8, { level, maxLevel }), 24);
    levelLine->setPosition(size.width * 0.8f, top);
    card->addChild(levelLine, 0, "level");

    // The figure is chosen by the resolved SSId from the master row, not by charaId; the two must
    // not be exchanged.
    ss::Player* figure
        = CharaFigure::createStanding(CharaFigure::resolveId(Common::cell(master, row, CharaMasterParty::SSId)));
    figure->setScale(0.6f);
    figure->setFlippedX(true);
    figure->setPosition(size.width * 0.225f, size.height * 0.4f);
    card->addChild(figure, 0, "figure");

    // The rows lie 0.15 of the card's height apart. The value comes from the level's row but the
    // grade from the master row, so a bar stays the same whatever the level.
    addStatRow(card, Common::cell(levels, levelRow, CharaLevel::HP), 0.605f,
        common->cellInt(master, row, CharaMasterSheet::BarHP), "hp", true, true);
    // Passing false for visible hides the text and the grade; speedBackShown decides about the
    // background alone. The row keeps its place in the spacing either way.
    addStatRow(card, common->formatText(9, { Common::cell(levels, levelRow, CharaLevel::Speed) }), 0.455f,
        common->cellInt(master, row, CharaMasterSheet::BarSpeed), "speed", false, speedBackShown);
    addStatRow(card, Common::cell(levels, levelRow, CharaLevel::Attack), 0.305f,
        common->cellInt(master, row, CharaMasterSheet::BarAttack), "attack", true, true);
    addStatRow(card, Common::cell(levels, levelRow, CharaLevel::Defense), 0.155f,
        common->cellInt(master, row, CharaMasterSheet::BarDefense), "defense", true, true);

    // At z 1 the button lies above the card's other parts, which are all at 0.
    engine::ui::Button* info = ArenaWidgets::button("btn_info1.png", onInfo);
    info->setPosition(Vec2(size.width * 0.225f, size.height * 0.155f));
    card->addChild(info, 1, "info");
    return card;
}

void GachaInfoCard::openSkillList(engine::Node* parent, int charaId, int z)
{
    // Tested before the list is created, so that no list is made without a node to take it. The
    // presentation can pass its own parent here.
    if (!parent)
        return;
    if (auto* list = SkillListLayer::create(charaId))
        parent->addChild(list, z);
}
