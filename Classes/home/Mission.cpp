/*
 * Builds the mission screen and pays out mission rewards. init stacks background, header, list and
 * footer, and setLayout fills the list by combining each "mission_master" row with a fresh
 * MissionState. A tap on a claim button goes to claim, which writes to the database first and then
 * calls setLayout again, so the rows show what is stored and not what was tapped. The list is
 * found by its name each time, and mListPosition carries the scroll offset from one build to the
 * next.
 */
#include "home/Mission.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "Wallet.h"
#include "character/CharaScreen.h"
#include "home/CurrencyHeader.h"
#include "home/Main.h"
#include "home/MissionState.h"
#include "home/ScreenFrame.h"
#include "home/WebViewADLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// "mission_master".
constexpr int kMissionId = 0;
constexpr int kTitle = 1;
constexpr int kDescription = 2;

constexpr float kRowHeight = 147;

engine::ui::ListView* listOf(engine::Node* screen)
{
    // Null when the screen has no child of that name or the child is not a list, so callers test
    // the result before using it.
    return dynamic_cast<engine::ui::ListView*>(screen->getChildByName("missionListView"));
}

} // namespace

engine::Scene* Mission::createScene()
{
    return ScreenFrame::createScene<Mission>("Mission");
}

Mission* Mission::create()
{
    auto* layer = new Mission();
    // Until autorelease the layer belongs to this method, which is why a failed init has to delete
    // it here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Mission::~Mission() = default;

bool Mission::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    setBG();
    setHeader();
    setList();
    setFooter();
    return true;
}

void Mission::setBG()
{
    ScreenFrame::addStageBackground(this);
}

void Mission::setHeader()
{
    engine::Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(26));
    CurrencyHeader::add(this, header, CurrencyHeader::Currency::Diamond, 0.817f, 0.692f);
}

void Mission::setList()
{
    // The name must be set before setLayout runs, because listOf finds the list by it and
    // setLayout returns without adding rows when it finds none.
    CharaScreen::addList(this, 0.71f, 0.91f)->setName("missionListView");
    setLayout();
}

void Mission::setLayout()
{
    engine::ui::ListView* list = listOf(this);
    if (!list)
        return;
    // setLayout also runs after every successful claim; without emptying the list first, the
    // missions would appear a second time below the old rows.
    list->removeAllItems();
    Common* common = Common::getInstance();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    Common::Table missions = common->getCSV("mission_master");
    for (int row = 0; row < static_cast<int>(missions.size()); ++row) {
        const int id = common->cellInt(missions, row, kMissionId);
        const MissionState state = MissionState::read(id);

        auto* panel = engine::ui::Layout::create();
        panel->setBackGroundImage("frame_mission.png");
        panel->setTouchEnabled(true);
        panel->setContentSize(Size(width, kRowHeight));
        CharaScreen::addLabel(panel, Common::cell(missions, row, kTitle), 24, Vec2(0, 0.5f), Vec2(width * 0.06f, kRowHeight * 0.8f), "title");
        // Text 27 gets its values in this order: progress, goal, description. Once every level is
        // claimed the goal is the text " -", which is why it is passed as text and not as a
        // number.
        const std::string progress
            = common->formatText(27, {state.progress, state.needed, Common::cell(missions, row, kDescription)});
        CharaScreen::addLabel(panel, progress, 28, Vec2(0, 0.5f), Vec2(width * 0.075f, kRowHeight * 0.28f), "progress");

        const int diamonds = common->stoi(state.reward);
        auto* claim = engine::ui::Button::create("btn_mission.png", "btn_mission.png");
        // A button without a picture stands in when the picture cannot be loaded, so the calls
        // below have an object to work on.
        if (!claim)
            claim = engine::ui::Button::create();
        // The id and the amount are captured by value, since both locals end with this pass of the
        // loop. The amount paid is therefore the one read when the row was built.
        claim->addTouchEventListener([this, id, diamonds](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED)
                this->claim(id, diamonds);
        });
        // Only a claimable row reacts to touch. The button is set bright all the same, because the
        // dark cover added below marks the blocked state.
        claim->setEnabled(state.claimable);
        claim->setBright(true);
        claim->setPosition(Vec2(width * 0.74f, kRowHeight * 0.35f));
        const Size size = claim->getContentSize();
        CharaScreen::addLabel(claim, state.reward, 24, Vec2(0, 0.5f), Vec2(size.width * 0.25f, size.height * 0.5f), "reward");
        CharaScreen::addLabel(claim, common->getText(state.claimable ? 28 : 29), 24, Vec2(1, 0.5f), Vec2(size.width * 0.935f, size.height * 0.5f), "state");
        if (!state.claimable)
            claim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), size.width, size.height), 1,
                            "cover");
        panel->addChild(claim, 0, "claim");
        list->pushBackCustomItem(panel);
    }
    // Position (0, 0) doubles as "nothing saved", so the first build leaves the list where it
    // starts. The scroll has to come after the loop, when the rows that give the container its
    // height are in.
    if (mListPosition != Vec2(0, 0))
        list->setInnerContainerPosition(mListPosition);
}

void Mission::claim(int missionId, int diamonds)
{
    // The level moves on and the reward is paid in one transaction: a failed write does neither.
    using Check = WXSqlite::Statement::Check;
    // On failure the method leaves before any sound or rebuild, so the row stays as it was and can
    // be tapped again. On success, a mission at level 2 moves to 3, and the rebuild below reads
    // the third row of its level table.
    if (!WXSqlite::getInstance()->runInTransaction("mission",
            { { "UPDATE mission SET level = level + 1 WHERE id = " + std::to_string(missionId), Check::ChangesRow },
                { "UPDATE user_parameter SET " + Wallet::sqlAdd("diamond", diamonds) + " WHERE id = 1",
                    Check::ChangesRow } }))
        return;
    Sound::playSE("se_touch");
    // The header shows the new count.
    Common::getInstance()->changeDiamond(true, 0);
    // The offset has to be taken before setLayout, which removes the rows it refers to.
    if (engine::ui::ListView* list = listOf(this))
        mListPosition = list->getInnerContainerPosition();
    setLayout();
}

void Mission::setFooter()
{
    CharaScreen::addFooter(this, [] { ScreenFrame::fadeTo(Main::createScene()); });
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    if (auto* ad = WebViewADLayer::create(Vec2(width * 0.5f, 0)))
        addChild(ad, AD_Z);
}
