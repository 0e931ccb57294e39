/*
 * Builds the rows of the skill lists from the master tables and appends them to a list the caller
 * owns. One path walks a kind's level table, the other the skills stored for one owned character;
 * both check an id against its master before use and share the same skill row. Master ids count
 * from 1 and table rows from 0, so an id becomes a row by taking 1 off. Nothing is kept between
 * calls.
 */
#include "character/SkillRows.h"

#include "Common.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;

namespace {

constexpr float kRowHeight = 167;

// Takes the full screen width whatever the background's own size, which is why cover has to
// measure the picture separately.
Layout* makeRow(const std::string& background, const std::string& name)
{
    Layout* row = Layout::create();
    row->setBackGroundImage(background);
    row->setContentSize(Size(engine::Director::getInstance()->getVisibleSize().width, kRowHeight));
    row->setName(name);
    return row;
}

// at is given in fractions of the row, not in points: a y of 0.5 in a row 167 high lands at 83.5.
// A lineWidth of 0 leaves the text on its own line breaks and the label's usual line height.
void addLabel(Layout* row, const std::string& text, float size, const Vec2& anchor, const Vec2& at,
              const std::string& name, float lineWidth = 0)
{
    const Size rs = row->getContentSize();
    engine::Label* label = CharaScreen::addLabel(row, text, size, anchor, Vec2(rs.width * at.x, rs.height * at.y), name);
    if (lineWidth > 0) {
        label->setMaxLineWidth(lineWidth);
        label->setLineHeight(24);
    }
}

// The heading, the category icon holding the skill icon, and the description.
Layout* skillRow(const Common::Table& skills, int row, const std::string& heading)
{
    Layout* item = makeRow("frame_mini1.png", "skillRow");
    const Size rs = item->getContentSize();
    addLabel(item, heading, 24, Vec2(0, 0.5f), Vec2(0.06f, 0.85f), "heading");
    engine::Sprite* category
        = ArenaWidgets::sprite("skill/icon_category_" + Common::cell(skills, row, SkillMaster::Category) + ".png");
    category->setScale(0.8f);
    category->setAnchorPoint(Vec2(0, 0.5f));
    category->setPosition(rs.width * 0.07f, rs.height * 0.415f);
    item->addChild(category, 0, "categoryIcon");
    engine::Sprite* icon = ArenaWidgets::sprite("skill/icon_skill_" + Common::cell(skills, row, SkillMaster::Icon) + ".png");
    // The skill icon is a child of the category icon, so it shrinks with it to 0.8. Its place is
    // worked out from the unscaled content size, as child positions are, and so stays in the
    // middle.
    const Size cs = category->getContentSize();
    icon->setPosition(cs.width * 0.5f, cs.height * 0.5f);
    category->addChild(icon, 0, "skillIcon");
    // Anchored at its top left corner, so a longer description grows downwards and keeps clear of
    // the heading.
    addLabel(item, Common::getInstance()->replaceLinefeed(Common::cell(skills, row, SkillMaster::Description)), 20, Vec2(0, 1), Vec2(0.22f, 0.66f),
             "description", 450);
    return item;
}

// Has no icons, so the description starts further left than in a skill row and may run wider, 540
// against 450.
Layout* abilityRow(const Common::Table& abilities, int row, const std::string& heading)
{
    Layout* item = makeRow("frame_mini2.png", "abilityRow");
    addLabel(item, heading, 24, Vec2(0, 0.5f), Vec2(0.06f, 0.85f), "heading");
    addLabel(item, Common::getInstance()->replaceLinefeed(Common::cell(abilities, row, AbilityMaster::Description)), 20, Vec2(0, 1), Vec2(0.08f, 0.66f),
             "description", 540);
    return item;
}

// The dark layer over a row's centred background picture (the whole row without one).
void cover(Layout* row)
{
    Size ps = row->getContentSize();
    // This sprite is made only to learn the picture's size and is never added to the row.
    if (auto* picture = engine::Sprite::create(row->getBackGroundImageFile()))
        ps = picture->getContentSize();
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), ps.width, ps.height);
    // Centres the layer by its left edge: a picture 600 wide in a row 640 wide puts it at x 20,
    // leaving the margins on both sides light.
    layer->setPosition(row->getContentSize().width * 0.5f - ps.width * 0.5f, 0);
    row->addChild(layer, 0, "cover");
}

// Accepts 1 up to the number of rows. For 50 rows, 50 passes while 0 and 51 are logged and
// refused.
bool hasRow(const Common::Table& table, int id, const char* what)
{
    if (id >= 1 && id <= static_cast<int>(table.size()))
        return true;
    engine::log("skills: no %s master row for id %d, left out", what, id);
    return false;
}

} // namespace

// Covering is strict: with coverAbove 12 a row of level 12 stays light and one of level 13 is
// darkened. That lets a caller pass a character's present level to mark what is still to be
// learned.
void SkillRows::appendKindRows(engine::ui::ListView* list, int charaId, int coverAbove)
{
    Common* common = Common::getInstance();
    Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    Common::Table skills = common->getCSV("skill_master");
    Common::Table abilities = common->getCSV("ability_master");
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        const int level = common->cellInt(levels, row, CharaLevel::Level);
        auto append = [&](Layout* item) {
            if (level > coverAbove)
                cover(item);
            list->pushBackCustomItem(item);
        };
        const int skill = common->cellInt(levels, row, CharaLevel::SkillId);
        // 0 means that nothing is learned at this level. It is tested before hasRow, which would
        // otherwise log every such level as a missing master row.
        if (skill != 0 && hasRow(skills, skill, "skill"))
            append(skillRow(skills, skill - 1,
                            common->formatText(15, {level, Common::cell(skills, skill - 1, SkillMaster::Name)})));
        const int ability = common->cellInt(levels, row, CharaLevel::AbilityId);
        if (ability != 0 && hasRow(abilities, ability, "ability"))
            append(abilityRow(abilities, ability - 1,
                              common->formatText(16, {level, Common::cell(abilities, ability - 1, AbilityMaster::Name)})));
    }
}

// The rows come from the database, so a character without stored skills adds nothing. No cover is
// used, since everything listed is already owned.
void SkillRows::appendOwnedRows(engine::ui::ListView* list, int userCharaId)
{
    Common* common = Common::getInstance();
    Common::Table skills = common->getCSV("skill_master");
    auto owned = WXSqlite::getInstance()->selectData("skill_id, count", "character_skill",
                                                     "user_character_id = " + std::to_string(userCharaId));
    for (auto& learned : owned) {
        const int skill = learned["skill_id"];
        if (!hasRow(skills, skill, "skill"))
            continue;
        const int row = skill - 1;
        Layout* item = skillRow(skills, row, common->formatText(20, {Common::cell(skills, row, SkillMaster::Name)}));
        const Size rs = item->getContentSize();
        const std::string category = Common::cell(skills, row, SkillMaster::Category);
        // Category 0 has no attribute mark; a category of 3 would show "icon_zokusei3_mini.png".
        if (category != "0") {
            engine::Sprite* mark = ArenaWidgets::sprite("icon_zokusei" + category + "_mini.png");
            mark->setPosition(rs.width * 0.24f, rs.height * 0.2f);
            item->addChild(mark, 0, "attributeMark");
        }
        std::string chance = Common::cell(skills, row, SkillMaster::StatusChance);
        // A stored chance of 0 is shown as 100, while any other value appears as it stands in the
        // table.
        if (chance == "0")
            chance = "100";
        addLabel(item, common->formatText(21, {chance, learned["count"]}), 20, Vec2(0, 0.5f), Vec2(0.28f, 0.2f),
                 "countLine");
        list->pushBackCustomItem(item);
    }
}
