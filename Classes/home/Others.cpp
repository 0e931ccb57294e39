/*
 * Shows a menu of seven rows and opens the matching overlay on top of it. kRows supplies the icon
 * and text numbers that setList turns into list items. The list reports a finished selection to
 * callbackMenuListView, which passes the row index to createOverlay and adds whatever comes back.
 * The index is the only link between a row and its overlay, so the order of kRows, kShopTabs and
 * the switch in createOverlay must be changed together.
 */
#include "home/Others.h"

#include "ActivityAccessor.h"
#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "gacha_shop/ShopLayer.h"
#include "home/BannerLayer.h"
#include "home/BookLayer.h"
#include "home/CurrencyHeader.h"
#include "home/HelpLayer.h"
#include "home/ItemBookLayer.h"
#include "home/Main.h"
#include "home/ScreenFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// One menu row: the icon's picture file, then the numbers of the title and description texts,
// which are looked up through Common::getText when the list is built.
struct Row {
    const char* icon;
    int title;
    int description;
};

// In list order; the shop tabs do not follow the rows' order.
constexpr Row kRows[Others::ROW_COUNT] = {
    { "icon_another_shop.png", 43, 44 },       { "icon_another_shop_gold.png", 96, 97 },
    { "icon_another_shop_chara.png", 107, 108 }, { "icon_another_shop_item.png", 98, 99 },
    { "icon_another_chara.png", 45, 46 },      { "icon_another_item.png", 47, 48 },
    { "icon_another_help.png", 49, 50 },
};
// Indexed by menu row, 0 to 3, and gives the tab number for ShopLayer. Row 2 opens tab 4 and row 3
// opens tab 3.
constexpr int kShopTabs[] = { 1, 2, 4, 3 };

constexpr float kRowHeight = 136;

} // namespace

engine::Scene* Others::createScene()
{
    return ScreenFrame::createScene<Others>("Others");
}

Others* Others::create()
{
    auto* layer = new Others();
    // A layer that fails init is not yet in the autorelease pool, so it is deleted by hand and the
    // caller gets null.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Others::~Others() = default;

bool Others::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    setBG();
    setHeader();
    setList();
    setFooter();
    ActivityAccessor::doFunctionWithArg("GAIScreen", "/other/", "", "", "");
    return true;
}

void Others::setBG()
{
    ScreenFrame::addStageBackground(this);
}

void Others::setHeader()
{
    engine::Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(42));
    CurrencyHeader::add(this, header, CurrencyHeader::Currency::Coin, 0.51f, 0.77f);
    CurrencyHeader::add(this, header, CurrencyHeader::Currency::Diamond, 0.817f, 0.692f);
}

void Others::setList()
{
    Common* common = Common::getInstance();
    engine::ui::ListView* list = CharaScreen::addList(this, 0.71f, 0.91f);
    list->setName("menuList");
    // The listener captures this screen, and the list is a child of the same screen.
    list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        callbackMenuListView(sender, type);
    });
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (int i = 0; i < ROW_COUNT; ++i) {
        const Row& row = kRows[i];
        auto* item = engine::ui::Layout::create();
        item->setBackGroundImage("frame_menu.png");
        item->setTouchEnabled(true);
        // Every row has the same fixed height, and the positions below are fractions of it: the
        // title sits at 0.79 and the description hangs down from 0.6.
        item->setContentSize(Size(width, kRowHeight));
        engine::Sprite* icon = ArenaWidgets::sprite(row.icon);
        icon->setPosition(width * 0.128f, kRowHeight * 0.5f);
        item->addChild(icon, 0, "icon");
        engine::Label* title = Popup::makeLabel(common->getText(row.title), 24);
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(width * 0.24f, kRowHeight * 0.79f);
        item->addChild(title, 0, "title");
        engine::Label* text = Popup::makeLabel(common->getText(row.description), 20);
        // Long descriptions wrap at 460 units. The top-left anchor set below makes further lines
        // grow downwards, away from the title.
        text->setMaxLineWidth(460);
        text->setLineHeight(24);
        text->setAnchorPoint(Vec2(0, 1));
        text->setPosition(width * 0.24f, kRowHeight * 0.6f);
        item->addChild(text, 0, "description");
        list->pushBackCustomItem(item);
        item->setName("row" + std::to_string(i));
    }
}

void Others::callbackMenuListView(engine::Ref* sender, engine::ui::ListView::EventType eventType)
{
    // The list reports other selection events too; reacting only to the end of a selection keeps
    // one tap from opening two overlays.
    if (eventType != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)
        return;
    Sound::playSE("se_touch");
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    if (!list)
        return;
    // A null overlay, from an unknown index or a failed create, leaves the menu as it is. The
    // touch sound has already played by then.
    if (engine::Node* overlay = createOverlay(list->getCurSelectedIndex()))
        addChild(overlay, OVERLAY_Z);
}

engine::Node* Others::createOverlay(long index)
{
    // The first four rows share one overlay class and differ only in the tab, and the range test
    // also keeps the lookup inside kShopTabs. Index 2, for example, becomes ShopLayer::create(4).
    if (index >= 0 && index < 4)
        return ShopLayer::create(kShopTabs[index]);
    switch (index) {
    case 4:
        return BookLayer::create();
    case 5:
        return ItemBookLayer::create(0);
    case 6:
        return HelpLayer::create(1);
    // Reached for a negative index as well as for one past the last row.
    default:
        return nullptr;
    }
}

void Others::setFooter()
{
    CharaScreen::addFooter(this, [] { ScreenFrame::fadeTo(Main::createScene()); });
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // The banners are optional: the footer stays usable when no layer could be made. They share
    // OVERLAY_Z with the overlays opened later.
    if (auto* banners = BannerLayer::create(Vec2(width * 0.5f, 0)))
        addChild(banners, OVERLAY_Z, "banner");
}
