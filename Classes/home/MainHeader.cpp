// The home screen's frame: currency header, next-stage panel, command buttons and tab bar.
#include "home/Main.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Town/BootScene.h"
#include "UD.h"
#include "arena/Arena.h"
#include "arena/ArenaWidgets.h"
#include "battle/Fight.h"
#include "gacha_shop/Gacha.h"
#include "home/BannerLayer.h"
#include "home/CurrencyHeader.h"
#include "home/MainSub.h"
#include "home/Others.h"
#include "home/ScreenFrame.h"
#include "home/Stage.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionManager.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>

using engine::Director;
using engine::Label;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;

// Only the header and the coin frame get tags; the diamond frame has none.
void Main::setHeader()
{
    Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(100));
    header->setTag(HEADER_TAG);
    CurrencyHeader::add(this, header, CurrencyHeader::Currency::Coin, 0.77f, 0.77f)->setTag(COIN_FRAME_TAG);
    CurrencyHeader::add(this, header, CurrencyHeader::Currency::Diamond, 0.462f, 0.692f);
}

// Reads mStageType and mStageID from Common, which setBG fills earlier in init; run before it, the
// caption would use whatever they held until then.
void Main::setStage()
{
    Common* common = Common::getInstance();
    const Size size = getContentSize();
    // Type 1 reads the normal stages and type 2 the special ones. Any other type gives "", which
    // skips the lookup and leaves the name in the caption empty.
    const char* table = common->mStageType == 1 ? "stage_master" : common->mStageType == 2 ? "spstage_master" : "";
    std::string name;
    if (*table) {
        Common::Table stages = common->getCSV(table);
        // Matches the id in column 0 instead of using it as a row number, so the order of rows
        // does not matter. The loop runs to the end: of two rows with the same id, the later one
        // gives the name.
        for (int row = 0; row < static_cast<int>(stages.size()); ++row)
            if (common->cellInt(stages, row, 0) == common->mStageID)
                name = Common::cell(stages, row, 1);
    }
    // The first line is fixed; the second puts the name and text 1, filled with the stage id, in
    // brackets.
    const std::string caption = "NEXTSTAGE\n「" + name + " " + common->formatText(1, {common->mStageID}) + "」";
    Label* label = Popup::makeLabel(caption, 20);
    label->setDimensions(640, 100);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setPosition(size.width * 0.5f, size.height * 0.82f);
    addChild(label, MENU_Z, "nextStageText");

    // The fight scene is created on the tap, not while the home screen is built.
    Button* next = ArenaWidgets::button("puzzle/btn_gonextstage.png", [] { ScreenFrame::fadeTo(Fight::createScene(Fight::MODE_STAGE)); });
    next->setPosition(Vec2(size.width * 0.5f, size.height * 0.765f));
    addChild(next, 0, "nextStageButton");
}

void Main::setCommand()
{
    // x is a fraction of the layer's width: at width 640, 0.168, 0.5 and 0.831 give about 108, 320
    // and 532.
    struct Command {
        const char* picture;
        float x;
        const char* name;
        std::function<void()> action;
    };
    const Command commands[] = {
        {"puzzle/btn_main_kyouka.png", 0.168f, "gachaButton", [] { ScreenFrame::fadeTo(Gacha::createScene(1)); }},
        {"puzzle/btn_main_arena.png", 0.5f, "arenaButton",
         [] {
             // The tutorial update comes before createScene, so the arena scene is built with it
             // already made.
             Common::getInstance()->updateTutorialID(12);
             ScreenFrame::fadeTo(Arena::createScene());
         }},
        {"puzzle/btn_main_change.png", 0.831f, "changeButton",
         [] {
             Common::getInstance()->updateTutorialID(3);
             ScreenFrame::fadeTo(MainSub::createScene("formation"));
         }},
    };
    const Size size = getContentSize();
    for (const Command& command : commands) {
        Button* button = ArenaWidgets::button(command.picture, command.action);
        button->setPosition(Vec2(size.width * command.x, size.height * 0.325f));
        addChild(button, MENU_Z, command.name);
    }
}

void Main::setMenu()
{
    struct Tab {
        const char* picture;
        float x;
        const char* name;
        std::function<void()> action;
    };
    // The x values are the centres of five equal columns: at width 640 they give 64, 192, 320, 448
    // and 576. The bottom-centre anchor set below rests each tab on the lower edge.
    const Tab tabs[] = {
        {"btn_tab1.png", 0.1f, "homeTab", [] { ScreenFrame::fadeTo(Main::createScene()); }},
        {"btn_tab2.png", 0.3f, "stageTab", [] { ScreenFrame::fadeTo(Stage::createScene()); }},
        {"btn_tab3.png", 0.5f, "gachaTab", [] { ScreenFrame::fadeTo(Gacha::createScene(1)); }},
        {"btn_tab6.png", 0.7f, "townTab",
         [] {
             // This tab swaps scenes directly instead of through fadeTo. It first drops every
             // action in the director's action manager and clears the stored "CurrentBGM".
             Director* director = Director::getInstance();
             director->getActionManager()->removeAllActions();
             UD::saveString("CurrentBGM", "");
             if (auto* town = BootScene::createScene())
                 director->replaceScene(town);
         }},
        {"btn_tab5.png", 0.9f, "othersTab", [] { ScreenFrame::fadeTo(Others::createScene()); }},
    };
    const Size visible = Director::getInstance()->getVisibleSize();
    for (const Tab& tab : tabs) {
        Button* button = ArenaWidgets::button(tab.picture, tab.action);
        button->setAnchorPoint(Vec2(0.5f, 0));
        button->setPosition(Vec2(visible.width * tab.x, 0));
        addChild(button, MENU_Z, tab.name);
    }
    // OVERLAY_Z (109) is above MENU_Z (103), so the banners are drawn over the tabs and command
    // buttons wherever they overlap.
    if (auto* banners = BannerLayer::create(Vec2(visible.width * 0.5f, 100)))
        addChild(banners, OVERLAY_Z, "banner");
}
