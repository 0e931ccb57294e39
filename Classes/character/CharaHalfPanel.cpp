/*
 * Fills one half of a frame that compares two characters. add() reads the owned character's row,
 * then its master row and level table, puts a panel of fixed size on the frame and places the
 * parts on it by shares of that size. The caller gets back the panel and the attribute text.
 */
#include "character/CharaHalfPanel.h"

#include "Common.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kMarkScale = 0.55f;
// The right edge shared by the four right-aligned stat values, about 287 of the panel's 312.
constexpr float kStatsRight = 0.92f;

} // namespace

CharaHalfPanel::Shown CharaHalfPanel::add(engine::Node* frame, bool left, int userCharaId, const std::string& name,
                                          engine::Node* screen)
{
    Shown shown;
    const auto rows = WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character",
                                                          "id = " + std::to_string(userCharaId));
    // Checked before anything is added, so a missing frame or row leaves the frame as it was and
    // the returned panel null.
    if (!frame || rows.empty()) {
        engine::log("CharaHalfPanel: character %d has no row, its panel stays empty", userCharaId);
        return shown;
    }
    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize(Size(WIDTH, HEIGHT));
    // The right half starts at the frame's middle, so the two panels meet without overlapping when
    // the frame is at least 624 wide.
    panel->setPosition(left ? 0 : frame->getContentSize().width * 0.5f, 0);
    frame->addChild(panel, 0, name);
    shown.panel = panel;
    // Both helpers take shares of the panel, not pixels: 0.5 and 0.16 become 156 and 48.
    auto place = [panel](engine::Node* node, float x, float y, const std::string& name) {
        node->setPosition(WIDTH * x, HEIGHT * y);
        panel->addChild(node, 0, name);
    };
    auto label = [panel](const std::string& text, float size, const Vec2& anchor, float x, float y,
                         const std::string& name) {
        return CharaScreen::addLabel(panel, text, size, anchor, Vec2(WIDTH * x, HEIGHT * y), name);
    };

    auto* common = Common::getInstance();
    const int charaId = rows[0].count("chara_id") ? rows[0].at("chara_id") : 0;
    const int level = rows[0].count("level") ? rows[0].at("level") : 0;
    const Common::Table master = common->getCSV("chara_master");
    const int row = charaId - 1;
    // Not const, because operator[] below inserts a 0 when "count" or "phase" is missing.
    Common::IntMap evolution = common->getCharaEvolution(userCharaId);
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    // The maximum comes from the last row of the character's own level table, so it follows that
    // table's length.
    const std::string maxLevel = Common::cell(levels, static_cast<int>(levels.size()) - 1, CharaLevel::Level);
    const CharaView::Stats stats = CharaView::shownStats(levels, level, evolution["count"]);
    shown.attribute = Common::cell(master, row, CharaMasterParty::Attribute);

    const Vec2 centre(0.5f, 0.5f);
    const Vec2 right(1, 0.5f);
    label(common->formatText(8, { level, maxLevel }), 20, centre, 0.69f, 0.92f, "level");
    if (common->stoi(shown.attribute) != 0)
        place(ArenaWidgets::sprite("icon_zokusei" + shown.attribute + "_mini.png"), 0.51f, 0.777f, "attribute");
    label(Common::cell(master, row, CharaMasterSheet::Name), 16, Vec2(0, 0.5f), 0.58f, 0.777f, "name");
    label(std::to_string(stats.hp), 20, right, kStatsRight, 0.66f, "hp");
    // Speed is built and named like the other stats but fully transparent, so its line looks
    // empty.
    label(common->formatText(9, { stats.speedText }), 20, right, kStatsRight, 0.548f, "speed")->setOpacity(0);
    label(std::to_string(stats.attack), 20, right, kStatsRight, 0.433f, "attack");
    label(std::to_string(stats.defense), 20, right, kStatsRight, 0.322f, "defense");

    // The parent is looked up at the tap, and a screen that has none by then opens nothing. The
    // closure keeps a bare pointer, so the screen has to live as long as this button.
    engine::ui::Button* info = ArenaWidgets::button("btn_info3.png", [screen, userCharaId] {
        if (screen->getParent())
            if (auto* sheet = CharaMoreDetailLayer::create(userCharaId, 0))
                screen->getParent()->addChild(sheet, CharaScreen::OVERLAY_Z);
    });
    place(info, 0.5f, 0.16f, "infoButton");

    ss::Player* figure = CharaView::createFigure(
        CharaView::figureId(Common::cell(master, row, CharaMasterParty::SSId), evolution));
    figure->setScale(0.5f);
    figure->setFlippedX(true);
    place(figure, 0.26f, 0.5f, "figure");

    CharaView::addMarks(panel, common->cellInt(master, row, CharaMasterParty::Rarity), evolution["phase"], kMarkScale,
                        Vec2(WIDTH * 0.08f, HEIGHT * 0.3f));
    return shown;
}
