/*
 * Lets the player pick a stage and starts its battle. mStageType in Common decides the title, the
 * list and the active tab, so it has to be set before the screen is built. For each stage setList
 * makes a row through makeRow and adds drop icons; special rows also get a scrolling subtitle,
 * kept running by startMarquee and the timed updateTextScroll. A tap on either kind of row ends in
 * choose, which stores the stage and opens the battle. The tabs change mStageType and replace the
 * whole scene.
 */
#include "home/Stage.h"

#include "ActivityAccessor.h"
#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "battle/Fight.h"
#include "character/CharaOperationMenuLayer.h"
#include "home/ItemBookLayer.h"
#include "home/ItemIcon.h"
#include "home/Main.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

using engine::Director;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::UiScrollView;

namespace {

// "item_master".
constexpr int kItemId = 0;
// The next two columns name the stage where an item drops, one for normal and one for special
// stages. addDropIcons gets one of them as its column argument.
constexpr int kItemStage = 9;
constexpr int kItemSpStage = 11;
// "stage_master" and "spstage_master".
constexpr int kStageId = 0;
constexpr int kStageName = 1;
constexpr int kSpSubtitle = 6;
// A 0 in this column keeps the special stage out of the list.
constexpr int kSpOpen = 7;

constexpr float kRowHeight = 91;
// Serves both as the width of the subtitle's window and as the blank space after the text that
// lets it scroll fully out of view.
constexpr float kMarqueeWidth = 300;

void fadeTo(engine::Scene* scene)
{
    if (scene)
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

} // namespace

engine::Scene* Stage::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Stage* Stage::create()
{
    auto* layer = new Stage();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Stage::~Stage() = default;

bool Stage::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    setBG();
    setHeader();
    setList();
    setFooter();
    // Only special rows carry a subtitle scroller, so the normal list needs no timer.
    if (Common::getInstance()->mStageType == 2)
        schedule(schedule_selector(Stage::updateTextScroll), 1.0f);
    return true;
}

std::vector<int> Stage::reachedStages()
{
    // The ORDER BY rides along in the condition text. Ids 1, 2, 3 come back ascending and are
    // reversed below to 3, 2, 1, so the front is the newest stage.
    auto rows = WXSqlite::getInstance()->selectData("id", "stage_normal", "id > 0 ORDER BY id ASC");
    std::vector<int> ids;
    for (auto& row : rows)
        ids.push_back(row["id"]);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void Stage::setBG()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite("bg_gacha.png");
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(bg, 0, "bg");
}

void Stage::setHeader()
{
    Common* common = Common::getInstance();
    std::string title;
    // With any other type the title stays empty and no screen event is sent.
    if (common->mStageType == 1) {
        title = common->getText(23);
        ActivityAccessor::doFunctionWithArg("GAIScreen", "/stage/", "", "", "");
    } else if (common->mStageType == 2) {
        title = common->getText(58);
        ActivityAccessor::doFunctionWithArg("GAIScreen", "/spstage/", "", "", "");
    }
    ScreenHeader::add(this, title);
}

// Builds what both lists share: the frame button, the icon and the name. The button gets no
// listener here; setList fetches it by the name "rowButton" and adds one. The name label sits at
// 0.66 of the height, which leaves the lower part free for the stage number or the subtitle.
Layout* Stage::makeRow(const std::string& picture, const std::string& name)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Layout* row = Layout::create();
    row->setContentSize(Size(visible.width, kRowHeight));
    Button* button = Button::create("list_stageselect.png", "list_stageselect.png");
    // Falls back to a button without a picture, so the row can still be placed and given its
    // listener.
    if (!button) {
        engine::log("Stage: no picture list_stageselect.png");
        button = Button::create();
    }
    button->setPosition(Vec2(visible.width * 0.5f, kRowHeight * 0.5f));
    row->addChild(button, 0, "rowButton");
    engine::Sprite* icon = ArenaWidgets::sprite(picture);
    icon->setPosition(visible.width * 0.12f, kRowHeight * 0.5f);
    row->addChild(icon, 0, "stageIcon");
    engine::Label* label = Popup::makeLabel(name, 28);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(visible.width * 0.23f, kRowHeight * 0.66f);
    row->addChild(label, 0, "name");
    return row;
}

void Stage::addDropIcons(Layout* row, const Common::Table& items, int column, const std::string& stage)
{
    Common* common = Common::getInstance();
    const Size size = row->getContentSize();
    int k = 0;
    // Runs from the last item to the first while the icons are laid out from right to left, so the
    // last matching item in the table ends up at the right edge.
    for (int r = static_cast<int>(items.size()) - 1; r >= 0; --r) {
        const std::string cell = Common::cell(items, r, column);
        // Normal stages compare as numbers (0 drops nowhere), special stages as text.
        const bool drops = column == kItemStage ? common->stoi(cell) != 0 && common->stoi(cell) == common->stoi(stage)
                                                : cell == stage;
        if (!drops)
            continue;
        // Copied into the tap listener, which outlives this loop, so that each icon opens the item
        // book on its own item.
        const int itemId = common->cellInt(items, r, kItemId);
        const std::string boxName = "dropBox" + std::to_string(k);
        // The icon is first added at a zero position, because the final one depends on the width
        // of the box that this call creates. The counter k keeps the names unique within the row,
        // and the box is fetched by that name below.
        Button* icon = ItemIcon::add(row, items, r, Vec2(), 0.5f, 28, boxName, "drop" + std::to_string(k),
                                     [this, itemId] {
                                         if (auto* book = ItemBookLayer::create(itemId))
                                             addChild(book);
                                     });
        // Right to left, each box half its width from the last.
        engine::Node* box = row->getChildByName(boxName);
        // With a row 640 wide and a box width of 100, the first icon is centred at 611.2 - 25 =
        // 586.2 and the second at 611.2 - 50 - 25 = 536.2. Half the box width is used because the
        // icons are made at scale 0.5.
        const float b = box->getContentSize().width;
        const Vec2 at(0.955f * size.width - k * (b * 0.5f) - 0.5f * (b * 0.5f), 0.5f * size.height);
        box->setPosition(at);
        icon->setPosition(at);
        ++k;
    }
}

// Puts the subtitle into a narrow sideways scroller that only code moves. The label is made first,
// because its measured size sets the size of the window and of the content.
void Stage::addMarquee(Layout* row, const std::string& subtitle)
{
    const Size size = row->getContentSize();
    engine::Label* label = Popup::makeLabel(subtitle, 20);
    label->setAnchorPoint(Vec2(0, 0.5f));
    const Size text = label->getContentSize();
    UiScrollView* view = UiScrollView::create();
    view->setDirection(UiScrollView::Direction::HORIZONTAL);
    // Touch is off so that the player cannot drag the text and disturb the end test in
    // updateTextScroll.
    view->setTouchEnabled(false);
    view->setScrollBarEnabled(false);
    view->setContentSize(Size(kMarqueeWidth, text.height));
    // A text 400 wide gives a content width of 700 in a window of 300. The farthest scroll is then
    // -400, exactly where the text has left the window.
    view->setInnerContainerSize(Size(text.width + kMarqueeWidth, text.height));
    view->setAnchorPoint(Vec2(0, 0.5f));
    view->setPosition(Vec2(size.width * 0.23f, size.height * 0.25f));
    // The tag is what updateTextScroll searches for in each row; a row without it is passed over.
    row->addChild(view, 0, SCROLLER_TAG);
    view->setName("subtitle");
    label->setPosition(0, view->getInnerContainerSize().height / 2);
    view->getInnerContainer()->addChild(label, 0, "text");
    startMarquee(view);
}

void Stage::startMarquee(engine::Node* scroller)
{
    // The action runs on the screen and not on the scroller, so it can fire after the scroller is
    // gone. The weak reference then yields null and the call does nothing.
    engine::WeakRef<engine::Node> view(scroller);
    // The text rests for 2 seconds so that its beginning can be read, then takes 10 seconds to
    // scroll out.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([view] {
        if (auto* shown = dynamic_cast<UiScrollView*>(view.get()))
            shown->scrollToRight(10.0f, false);
    })));
}

void Stage::updateTextScroll(float)
{
    auto* list = dynamic_cast<ListView*>(getChildByTag(LIST_TAG));
    if (!list)
        return;
    // Goes through every row on each tick, as the scrollers start and finish independently of one
    // another.
    for (engine::ui::Widget* row : list->getItems()) {
        auto* view = dynamic_cast<UiScrollView*>(row->getChildByTag(SCROLLER_TAG));
        if (!view)
            continue;
        // The distance still to scroll. For a text 400 wide it starts at 700 - 300 + 0 = 400 and
        // reaches 0 when the container is at -400.
        const float left = view->getInnerContainerSize().width - view->getContentSize().width
            + view->getInnerContainerPosition().x;
        // Compared with a tolerance because scroll positions are floats and may not land exactly
        // on 0. After the jump the distance is the full text width again, so a visible subtitle is
        // not restarted on the next tick while it waits.
        if (std::fabs(left) < 0.5f) {
            view->jumpToLeft();
            startMarquee(view);
        }
    }
}

void Stage::setList()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Common* common = Common::getInstance();
    ListView* list = ListView::create();
    list->setDirection(ListView::Direction::VERTICAL);
    list->setGravity(ListView::Gravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(20);
    list->setContentSize(Size(visible.width, visible.height * 0.71f));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.91f));
    // The tag must be set for updateTextScroll, which finds the list by it.
    addChild(list, 0, LIST_TAG);
    list->setName("stageList");

    Common::Table items = common->getCSV("item_master");
    if (common->mStageType == 1) {
        Common::Table stages = common->getCSV("stage_master");
        // Takes the last row's id as the final stage, which relies on the table being sorted by
        // id.
        const int lastStage = common->cellInt(stages, static_cast<int>(stages.size()) - 1, kStageId);
        const std::vector<int> ids = reachedStages();
        // The list is newest first, so its front is the highest reached id; 0 stands for no stage
        // reached.
        const int newest = ids.empty() ? 0 : ids.front();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::string name;
            // The name is looked up by id and not by position. It stays empty when the table has
            // no such row, and the row is still shown.
            for (int r = 0; r < static_cast<int>(stages.size()); ++r)
                if (common->cellInt(stages, r, kStageId) == ids[i]) {
                    name = Common::cell(stages, r, kStageName);
                    break;
                }
            // Only the top row can count as new, and only while later stages exist. With a table
            // ending at 50, reached stage 12 gets the new icon, but once 50 is reached every row
            // shows the clear icon.
            const bool fresh = i == 0 && newest < lastStage;
            Layout* row = makeRow(fresh ? "icon_stagernew.png" : "icon_stagerclear.png", name);
            engine::Label* line = Popup::makeLabel(common->formatText(1, {ids[i]}), 20);
            line->setAnchorPoint(Vec2(0, 0.5f));
            line->setPosition(row->getContentSize().width * 0.23f, kRowHeight * 0.25f);
            row->addChild(line, 0, "stageNumber");
            addDropIcons(row, items, kItemStage, std::to_string(ids[i]));
            // The listener keeps the row's position and looks up the id when tapped, so the first
            // row opens the newest stage at that moment.
            const std::size_t index = i;
            static_cast<Button*>(row->getChildByName("rowButton"))->addTouchEventListener(
                [index](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                    if (type != engine::ui::Widget::TouchEventType::ENDED)
                        return;
                    Sound::playSE("se_touch");
                    // Read again: the list may be older than the table.
                    const std::vector<int> now = reachedStages();
                    // Guards against a position past the end of the list just read; the tap then
                    // does nothing more.
                    if (index < now.size())
                        choose(1, now[index]);
                });
            list->pushBackCustomItem(row);
        }
    } else if (common->mStageType == 2) {
        Common::Table stages = common->getCSV("spstage_master");
        for (int r = 0; r < static_cast<int>(stages.size()); ++r) {
            // Closed stages are skipped in the list but still counted by r, so they do not shift
            // the numbers of the stages after them.
            if (common->cellInt(stages, r, kSpOpen) == 0)
                continue;
            const std::string id = Common::cell(stages, r, kStageId);
            Layout* row = makeRow("spstageicon/" + id + ".png", Common::cell(stages, r, kStageName));
            addMarquee(row, Common::cell(stages, r, kSpSubtitle));
            addDropIcons(row, items, kItemSpStage, id);
            // The stored stage number comes from the table row, while picture and drops use the id
            // cell. The two agree only as long as the ids run 1, 2, 3 in row order. With the
            // second row closed, the third is still stage 3.
            const int stageId = r + 1;
            static_cast<Button*>(row->getChildByName("rowButton"))->addTouchEventListener(
                [stageId](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                    if (type != engine::ui::Widget::TouchEventType::ENDED)
                        return;
                    Sound::playSE("se_touch");
                    WXSqlite* db = WXSqlite::getInstance();
                    const std::string where = "id = " + std::to_string(stageId);
                    // The first tap on a special stage creates its progress row with zeros. Later
                    // taps find the row and leave its progress alone.
                    if (db->selectData("id", "stage_special", where).empty())
                        db->insertData("stage_special", "id, progress, clear_flag", std::to_string(stageId) + ", 0, 0");
                    choose(2, stageId);
                });
            list->pushBackCustomItem(row);
        }
    }
}

// Common ments the in-memory type first and then the stored row, so the type stays changed even
// when the write fails and no battle opens. Being static, it can be called from row listeners that
// do not capture the screen.
void Stage::choose(int type, int id)
{
    Common::getInstance()->mStageType = type;
    const std::string set = "stage_type = " + std::to_string(type) + ", stage_id = " + std::to_string(id);
    if (WXSqlite::getInstance()->updateData("user_parameter", set, "id = 1"))
        fadeTo(Fight::createScene(Fight::MODE_STAGE));
}

void Stage::setFooter()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    const int type = Common::getInstance()->mStageType;
    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    // Anchored at its bottom edge, so the footer begins 100 units above the bottom of the screen.
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    addChild(footer, 0, "footerBG");
    const Size fs = footer->getContentSize();

    Button* back = ArenaWidgets::button("btn_back.png", [] { fadeTo(Main::createScene()); });
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(0, fs.height * 0.5f));
    footer->addChild(back, 0, "backButton");

    struct Tab {
        const char* picture;
        float x;
        int type;
        const char* name;
    };
    for (const Tab& tab : {Tab{"btn_stagenomal.png", 0.54f, 1, "normalTab"}, Tab{"btn_stagesp.png", 0.84f, 2, "specialTab"}}) {
        // Copied for the listener, because tab refers to an entry of a temporary list that is gone
        // after the loop.
        const int kind = tab.type;
        Button* button = ArenaWidgets::button(tab.picture, [kind] {
            // Must come before createScene, since the new screen reads the type while it builds
            // its header, list and footer. The swap is direct, without the fade used for leaving
            // to the home screen or a battle.
            Common::getInstance()->mStageType = kind;
            if (auto* scene = Stage::createScene())
                Director::getInstance()->replaceScene(scene);
        });
        button->setPosition(Vec2(fs.width * tab.x, fs.height * 0.5f));
        // The tab of the list on show does not react, yet looks like the other.
        button->setEnabled(type != kind);
        button->setBright(true);
        footer->addChild(button, 0, tab.name);
    }

    // The menu is optional, and it is added at OVERLAY_Z so that it lies above the list and the
    // footer, which are at 0.
    if (auto* menu = CharaOperationMenuLayer::create(""))
        addChild(menu, OVERLAY_Z, "charaMenu");
}
