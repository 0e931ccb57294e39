#include "character/BuildupLayer.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/CharaScreen.h"
#include "character/CharaView.h"
#include "character/EvolutionLayer.h"
#include "character/SortLayer.h"
#include "character/UserCharaSkillListLayer.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

using engine::Label;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;

namespace {

Vec2 place(const engine::Node* panel, float x, float y)
{
    const Size size = panel->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

// Where hp, attack, speed and defense stand on the panel.
const Vec2 kStatPlaces[] = {{0.615f, 0.712f}, {0.95f, 0.712f}, {0.615f, 0.565f}, {0.95f, 0.565f}};

} // namespace

BuildupLayer* BuildupLayer::create()
{
    auto* layer = new BuildupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BuildupLayer::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    Popup::addCover(this);
    setName("buildupLayer");
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(7));
    CharaScreen::addCurrency(header, CharaScreen::Currency::Diamond, this);
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);

    engine::Sprite* panel = ArenaWidgets::sprite("frame_kyouka.png");
    panel->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    addChild(panel, 0, "frameBuildup");

    setBuildupListView();

    CharaScreen::addFooter(this, [this] { back(); });
    engine::Node* footer = getChildByName("footer");
    // Above the footer menu, which would cover the popup's lower buttons.
    Button* sort = ArenaWidgets::button("btn_sort.png", [this] {
        if (auto* popup = SortLayer::create("BuildupLayer"))
            addChild(popup, OVERLAY_Z);
    });
    sort->setPosition(place(footer, 0.865f, 0.5f));
    footer->addChild(sort, 0, "sortButton");

    CharaScreen::removeFooterAd();
    if (auto* menu = CharaOperationMenuLayer::create("buildup"))
        addChild(menu, OVERLAY_Z, "menu");
    return true;
}

void BuildupLayer::setBuildupListView()
{
    CharaGrid::Options options;
    options.name = "BuilduplistView";
    options.height = 0.46f;
    options.top = 0.65f;
    options.onTap = [this](const CharaGrid::Cell& cell) { showPanel(cell); };
    CharaGrid::build(this, options);
}

void BuildupLayer::back()
{
    CharaScreen::close(this);
}

void BuildupLayer::showPanel(const CharaGrid::Cell& cell)
{
    Common* common = Common::getInstance();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    Context context;
    context.id = cell.record.at("id");
    const int charaId = cell.record.at("chara_id");
    context.evolutionCount = cell.evolution.at("count");
    context.levels = common->getCSV("chara/chara_" + std::to_string(charaId));
    context.breakthroughs = common->getCSV("lvbreakthrough");
    context.maxLevel = CharaView::maxLevel(context.levels);
    auto levels = WXSqlite::getInstance()->selectData("level", "user_character", "id = " + std::to_string(context.id));
    if (levels.empty() || context.levels.empty()) {
        engine::log("BuildupLayer: character %d cannot be shown", context.id);
        return;
    }

    removeChildByName("frameBuildup");
    engine::Sprite* panel
        = ArenaWidgets::sprite(context.evolutionCount >= 1 ? "frame_kyouka_evolution.png" : "frame_kyouka.png");
    panel->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    addChild(panel, 0, "frameBuildup");
    context.panel = panel;

    const std::string attribute = cell.attribute();
    if (common->stoi(attribute) != 0) {
        engine::Sprite* mark = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
        mark->setPosition(place(panel, 0.06f, 0.9f));
        panel->addChild(mark, 0, "attributeMark");
    }
    Label* name = CharaScreen::addLabel(panel, cell.name(), 24, Vec2(0, 0.5f), place(panel, 0.1f, 0.9f), "nameText");
    const int id = context.id;
    CharaScreen::addEvolutionButton(panel, cell.evolution, Vec2(panel->getContentSize().width * 0.516f, name->getPositionY()),
                                    [this, id] {
                                        if (auto* evolution = EvolutionLayer::create(id))
                                            addChild(evolution, OVERLAY_Z);
                                    });
    CharaScreen::addLabel(panel, "", 24, Vec2(0.5f, 0.5f), Vec2(panel->getContentSize().width * 0.8f, name->getPositionY()),
                          "levelText");
    for (int i = 0; i < 4; ++i) {
        CharaScreen::addLabel(panel, "", 24, Vec2(1, 0.5f), place(panel, kStatPlaces[i].x, kStatPlaces[i].y),
                              LevelUpStep::STAT_LABELS[i]);
        CharaScreen::addLabel(panel, "", 24, Vec2(1, 0.5f), place(panel, kStatPlaces[i].x, kStatPlaces[i].y),
                              std::string(LevelUpStep::STAT_LABELS[i]) + "Next")
            ->setVisible(false);
    }
    // The speed row is never shown.
    panel->getChildByName("speedText")->setOpacity(0);
    panel->getChildByName("speedTextNext")->setOpacity(0);

    // Made before the level-up button, whose handler keeps it; added after the buttons.
    context.figure = CharaView::createFigure(cell.figureId());
    addLevelUpButton(context);

    Button* skills = ArenaWidgets::button("btn_info1.png", [id] {
        if (engine::Node* main = CharaScreen::mainLayer())
            if (auto* layer = UserCharaSkillListLayer::create(id))
                main->addChild(layer, OVERLAY_Z);
    });
    skills->setPosition(place(panel, 0.46f, 0.14f));
    panel->addChild(skills, 0, "skillListButton");
    Button* detail = ArenaWidgets::button("btn_info2.png", [id] {
        if (engine::Node* main = CharaScreen::mainLayer())
            if (auto* layer = CharaMoreDetailLayer::create(id, 0))
                main->addChild(layer, OVERLAY_Z);
    });
    detail->setPosition(Vec2(panel->getContentSize().width * 0.8f, skills->getPositionY()));
    panel->addChild(detail, 0, "detailButton");

    context.figure->setScale(0.5f);
    context.figure->setFlippedX(true);
    context.figure->setPosition(place(panel, 0.17f, 0.4f));
    panel->addChild(context.figure, 0, "figure");
    CharaView::addMarks(panel, cell.rarity(), cell.evolution.at("phase"), 0.65f, place(panel, 0.055f, 0.14f));
    LevelUpStep::showLevel(panel, context.button, context, levels[0]["level"], LevelUpStep::NextLevel::WithFactors);
}

void BuildupLayer::addLevelUpButton(Context& context)
{
    Button* button = LevelUpStep::createButton();
    button->setPosition(place(context.panel, 0.63f, 0.35f));
    context.panel->addChild(button, 0, "levelUpButton");
    context.button = button;
    button->addTouchEventListener([this, context](engine::Ref*, Widget::TouchEventType type) {
        LevelUpStep::onPress(type, [&] { setBuiltResult(context.panel, context.id); },
                             [&] { return unsetBuiltResult(context.panel); }, [&] { levelUp(context); });
    });
}

void BuildupLayer::setBuiltResult(engine::Sprite* panel, int /*userCharaId*/)
{
    LevelUpStep::startPreview(this, panel);
}

bool BuildupLayer::unsetBuiltResult(engine::Sprite* panel)
{
    return LevelUpStep::endPreview(this, panel);
}

void BuildupLayer::ssCallbackWinEnd(ss::Player* player)
{
    LevelUpStep::stand(player);
}

void BuildupLayer::levelUp(const Context& context)
{
    const int reached = LevelUpStep::buy(context);
    if (reached == 0)
        return;
    Sound::playSE("se_lvup");
    LevelUpStep::celebrate(context.panel, context.figure, [this](ss::Player* player) { ssCallbackWinEnd(player); });
    // Opened from the footer menu the screen lies deeper than the shared refresh looks.
    CharaScreen::showCurrencies(this);
    LevelUpStep::showLevel(context.panel, context.button, context, reached, LevelUpStep::NextLevel::WithFactors);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running && running->getName() == "Main")
        Common::getInstance()->setUserCharaStatuses();
}
