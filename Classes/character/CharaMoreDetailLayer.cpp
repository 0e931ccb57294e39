/*
 * Lays out a character's detail sheet. init() adds a cover, a header titled by mode and a footer
 * whose back button removes the sheet, while buildPanel() fills the cover. One id serves two
 * views: the owned view uses it to find a user_character row and from there the kind and level,
 * the master view takes it as the kind itself. After that both follow the same path through the
 * master and level tables to the panel, and part again only at the skills.
 */
#include "character/CharaMoreDetailLayer.h"

#include "Animations.h"
#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"
#include "character/SkillListLayer.h"
#include "character/SkillRows.h"
#include "character/UserCharaSkillListLayer.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Label;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Text ids of the header title, indexed by mode.
const int kTitles[] = {17, 18, 118};
// Entry 0 only keeps the index equal to the mode, since buildPanel() loads no banner for mode 0.
const char* const kBanners[] = {"", "txt_gouseifin.png", "txt_evolution.png"};

// Back, fill of value x 10 percent and frame, centred at one place of the panel.
void addBar(Node* panel, const Vec2& at, int value, const std::string& name, uint8_t opacity)
{
    // The three pictures share z 0, so the order of adding stacks them: back, fill, frame.
    Sprite* back = ArenaWidgets::sprite("bar_frame_back.png");
    back->setPosition(at);
    back->setOpacity(opacity);
    panel->addChild(back, 0, name + "Back");
    auto* fill = engine::ProgressTimer::create(ArenaWidgets::sprite("bar_color2.png"));
    fill->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at x 0 and a change rate along x only make the bar grow from its left end to
    // the right.
    fill->setMidpoint(Vec2(0, 1));
    fill->setBarChangeRate(Vec2(1, 0));
    // A value of 7 fills 70 percent and 10 the whole bar.
    fill->setPercentage(static_cast<float>(value * 10));
    fill->setPosition(at);
    fill->setOpacity(opacity);
    panel->addChild(fill, 0, name);
    Sprite* frame = ArenaWidgets::sprite("bar_frame.png");
    frame->setPosition(at);
    frame->setOpacity(opacity);
    panel->addChild(frame, 0, name + "Frame");
}

// The running screen's root layer.
Node* rootLayer()
{
    return CharaScreen::mainLayer();
}

} // namespace

CharaMoreDetailLayer* CharaMoreDetailLayer::create(int id, int mode)
{
    // The short form is the owned view, so id has to be a user_character id here.
    return create(id, mode, false);
}

CharaMoreDetailLayer* CharaMoreDetailLayer::create(int id, int mode, bool isMaster)
{
    auto* layer = new CharaMoreDetailLayer();
    if (!layer->init(id, mode, isMaster)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CharaMoreDetailLayer::~CharaMoreDetailLayer() = default;

bool CharaMoreDetailLayer::init(int id, int mode, bool isMaster)
{
    if (!Layer::init())
        return false;
    // Has to run before the title and banner arrays are indexed, as a mode of 3 would read past
    // their end.
    if (mode < 0 || mode > 2) {
        engine::log("detail: mode %d shown as the plain sheet", mode);
        mode = 0;
    }
    engine::LayerColor* cover = Popup::addCover(this);
    Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(kTitles[mode]));
    if (!isMaster) {
        CharaScreen::addCurrency(header, CharaScreen::Currency::Diamond, this);
        CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);
    }
    buildPanel(cover, id, mode, isMaster);
    // Added even when buildPanel() gave up early, so a sheet without its character can still be
    // closed.
    CharaScreen::addFooter(cover, [this] { removeFromParent(); });
    return true;
}

void CharaMoreDetailLayer::buildPanel(Node* cover, int id, int mode, bool isMaster)
{
    Common* common = Common::getInstance();
    int userCharaId = 0;
    // These defaults are the master view: id is already the kind, and userCharaId stays 0, which
    // skips the evolution lookup below.
    int charaId = id;
    int level = 1;
    if (!isMaster) {
        auto rows = WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character",
                                                        "id = " + std::to_string(id));
        // Returning here leaves out both the panel and the skill list; cover and header remain.
        if (rows.empty()) {
            engine::log("detail: no character %d, the sheet stays empty", id);
            return;
        }
        userCharaId = rows[0]["id"];
        charaId = rows[0]["chara_id"];
        level = rows[0]["level"];
    }

    const Size visible = engine::Director::getInstance()->getVisibleSize();
    Sprite* panel = ArenaWidgets::sprite("frame_info2.png");
    panel->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    cover->addChild(panel, 0, "panel");
    const Size ps = panel->getContentSize();
    // Turns shares of the panel picture into a place on it, so the layout follows the picture's
    // size.
    auto at = [&ps](float x, float y) { return Vec2(ps.width * x, ps.height * y); };

    Common::Table master = common->getCSV("chara_master");
    const int row = charaId - 1;
    // Stays empty in the master view, where operator[] then yields 0 for "count" and "phase".
    Common::IntMap evolution;
    if (userCharaId > 0)
        evolution = common->getCharaEvolution(userCharaId);
    const std::string figureId = CharaView::figureId(Common::cell(master, row, CharaMasterParty::SSId), evolution);
    Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    const CharaView::Stats stats = CharaView::shownStats(levels, level, evolution["count"]);

    const std::string attribute = Common::cell(master, row, CharaMasterParty::Attribute);
    if (common->stoi(attribute) != 0) {
        Sprite* mark = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
        mark->setPosition(at(0.06f, 0.9f));
        panel->addChild(mark, 0, "attributeMark");
    }
    CharaScreen::addLabel(panel, Common::cell(master, row, CharaMasterSheet::Name), 24, Vec2(0, 0.5f), at(0.1f, 0.9f), "nameText");
    // An empty level table gives a blank maximum instead of asking for row -1.
    const std::string cap = levels.empty() ? "" : Common::cell(levels, static_cast<int>(levels.size()) - 1, CharaLevel::Level);
    CharaScreen::addLabel(panel, common->formatText(8, {level, cap}), 24, Vec2(0.5f, 0.5f), at(0.8f, 0.9f), "levelText");

    ss::Player* figure = CharaView::createFigure(figureId);
    figure->setScale(0.6f);
    figure->setFlippedX(true);
    figure->setPosition(at(0.225f, 0.4f));
    panel->addChild(figure, 0, "figure");

    if (mode != 0) {
        Sprite* banner = ArenaWidgets::sprite(kBanners[mode]);
        // Starts transparent, so the banner does not show until the action started below changes
        // its opacity.
        banner->setOpacity(0);
        // The x is taken from the figure, so the banner stays in line with it if the figure is
        // moved.
        banner->setPosition(figure->getPositionX(), ps.height * 0.74f);
        panel->addChild(banner, 0, "banner");
        banner->runAction(Animations::levelUpAction());
        Sound::playSE("se_lvup");
    }

    // Level 5 reads row 4: the price stands in the row of the current level, not in that of the
    // next.
    CharaScreen::addLabel(panel, common->formatText(19, {Common::cell(levels, level - 1, CharaLevel::LevelUpCoin)}), 20, Vec2(1, 0.5f),
             at(0.96f, 0.74f), "priceText");
    // One line of the stat block; the opacity applies to the text and its bar alike.
    struct StatRow {
        const char* name;
        std::string text;
        float y;
        int barColumn;
        uint8_t opacity;
    };
    // Speed has opacity 0, so its text and all three bar pictures exist under their names but are
    // not seen.
    const StatRow statRows[] = {
        {"hp", std::to_string(stats.hp), 0.605f, CharaMasterSheet::BarHP, 255},
        {"speed", common->formatText(9, {stats.speedText}), 0.455f, CharaMasterSheet::BarSpeed, 0},
        {"attack", std::to_string(stats.attack), 0.305f, CharaMasterSheet::BarAttack, 255},
        {"defense", std::to_string(stats.defense), 0.155f, CharaMasterSheet::BarDefense, 255},
    };
    for (const StatRow& stat : statRows) {
        Label* label = CharaScreen::addLabel(panel, stat.text, 20, Vec2(1, 0.5f), at(0.72f, stat.y), std::string(stat.name) + "Text");
        label->setOpacity(stat.opacity);
        // The bar's length comes from the master table and the text from the level's stats, so
        // levelling up changes the number but not the bar.
        addBar(panel, at(0.84f, stat.y), common->cellInt(master, row, stat.barColumn), std::string(stat.name) + "Bar",
               stat.opacity);
    }
    CharaView::addMarks(panel, common->cellInt(master, row, CharaMasterParty::Rarity), evolution["phase"], 0.78f,
                        at(0.09f, 0.27f));

    // The list gets the id this sheet was opened with, so isMaster must travel along to tell which
    // kind of id it is. The root layer is looked up at the tap and the list goes there, not onto
    // this sheet.
    engine::ui::Button* skills = ArenaWidgets::button("btn_info1.png", [id, isMaster] {
        Node* root = rootLayer();
        // The casts give both branches of the conditional one common type.
        Node* list = isMaster ? static_cast<Node*>(SkillListLayer::create(id))
                              : static_cast<Node*>(UserCharaSkillListLayer::create(id));
        if (root && list)
            root->addChild(list, CharaScreen::OVERLAY_Z);
    });
    skills->setPosition(at(0.225f, 0.155f));
    panel->addChild(skills, 0, "skillListButton");

    // With its top at 0.65 and a height of 0.46, the list reaches down to 0.19 of the visible
    // height.
    engine::ui::ListView* list = CharaScreen::addList(cover, 0.46f, 0.65f);
    // Has to follow the same split as above, because the two calls expect different ids: the
    // kind's or the owned character's.
    if (isMaster)
        SkillRows::appendKindRows(list, charaId, SkillRows::NO_COVER);
    else
        SkillRows::appendOwnedRows(list, userCharaId);
}
