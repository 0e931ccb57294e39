// The shop's frame: cover, header, list, footer, picture tabs, and where back leads.
#include "gacha_shop/ShopLayer.h"

#include "ActivityAccessor.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "ServerConfig.h"
#include "Sound.h"
#include "SpriteFromURL.h"
#include "UD.h"
#include "arena/Arena.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/EvolutionLayer.h"
#include "gacha_shop/ShopCharge.h"
#include "home/HelpLayer.h"
#include "home/Main.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

using engine::Director;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// One entry for each list mode: the title's text id and font size, and the path reported when the
// shop opens on that list. A new list needs an entry here, or it opens with an empty title and
// reports no screen.
struct Tab {
    int mode;
    int titleText;
    float titleSize;
    const char* screen; // analytics path
};

// Each title is the name the "other" menu gives the same shop; text 105 is the battle's
// retreat line, not the character shop's name.
constexpr Tab kTabs[] = {
    { 1, 43, 24, "/other/jewel" },
    { 2, 96, 24, "/other/gold" },
    { 3, 98, 24, "/other/item" },
    { 4, 107, 16, "/other/chara" },
};

// Searches by the mode field, not by position, so the order of kTabs does not matter. The pointer
// refers to the constant table and stays valid; a mode outside 1 to 4 gives null, which callers
// must check.
const Tab* tabOf(int mode)
{
    for (const Tab& tab : kTabs)
        if (tab.mode == mode)
            return &tab;
    return nullptr;
}

// Without a running scene the name is empty, so the comparisons with "Fight" and "MainSub" simply
// fail.
std::string runningSceneName()
{
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getName() : "";
}

// The ad server's folder of this app's banners.
constexpr const char* kBannerFolder = "copperlantern";

} // namespace

// Gives 0 for a mode without an entry in kTabs.
int ShopLayer::titleTextId(int mode)
{
    const Tab* tab = tabOf(mode);
    return tab ? tab->titleText : 0;
}

ShopLayer* ShopLayer::create(int mode)
{
    auto* shop = new ShopLayer();
    if (!shop->init(mode)) {
        delete shop;
        return nullptr;
    }
    shop->autorelease();
    return shop;
}

ShopLayer::~ShopLayer() = default;

// The cover comes first because the footer is hung on it.
bool ShopLayer::init(int mode)
{
    if (!Layer::init())
        return false;
    engine::LayerColor* cover = Popup::addCover(this);
    // A list number left by an earlier shop would make the first back press switch lists instead
    // of leaving.
    UD::saveInt("ShopBackMode", 0);
    addHeader(mode);
    setListView(mode);
    addFooter(cover);
    addBanners();
    return true;
}

// The node names given here are a contract: setTitle finds the title through "headerBG" and
// "shopText", and refreshHeader finds the counters through "diamondBG" and "crystalBG". Renaming
// one breaks its update without an error.
void ShopLayer::addHeader(int mode)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* header = ArenaWidgets::sprite("header.png");
    header->setPosition(visible.width * 0.5f, visible.height * 0.96f);
    addChild(header, 0, "headerBG");

    const Tab* tab = tabOf(mode);
    // Reported only here, for the list the shop opens on; showTab sends nothing when the list
    // changes later.
    if (tab)
        ActivityAccessor::doFunctionWithArg("GAIScreen", tab->screen, "", "", "");
    const Size hs = header->getContentSize();
    engine::Label* title
        = Popup::makeLabel(tab ? Common::getInstance()->getText(tab->titleText) : "", tab ? tab->titleSize : 24);
    // Anchored at its left edge, so titles of different lengths start at the same place.
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(hs.width * 0.06f, hs.height * 0.5f);
    header->addChild(title, 0, "shopText");

    // In a battle the diamonds stand alone, further right, and nothing leads away.
    const bool inBattle = runningSceneName() == "Fight";
    // Puts a plus button inside the right edge of a counter's frame, at half its height.
    auto addPlus = [](Sprite* frame, const std::function<void()>& onEnded) {
        auto* plus = ArenaWidgets::button("btn_plus.png", onEnded);
        plus->setAnchorPoint(Vec2(1, 0.5f));
        plus->setPosition(Vec2(frame->getContentSize().width, frame->getContentSize().height * 0.5f));
        frame->addChild(plus, 0, "plus");
    };
    Sprite* diamonds = ScreenHeader::addAmount(
        header, "diamondBG", "header_frame_jewel.png", inBattle ? 0.85f : 0.462f, "diamond", 0.692f);
    // Leaves the header without a crystal counter and without plus buttons; refreshHeader skips a
    // counter it does not find.
    if (inBattle)
        return;
    addPlus(diamonds, [this] { showTab(1); });
    Sprite* crystals
        = ScreenHeader::addAmount(header, "crystalBG", "header_frame_crystal.png", 0.77f, "crystal", 0.775f);
    addPlus(crystals,
        [] { Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Arena::createScene())); });
}

// The footer is a child of the cover, not of the shop, so a search among the shop's direct
// children does not find it. It starts 100 above the bottom edge, while the banners stand on the
// edge itself.
void ShopLayer::addFooter(engine::Node* cover)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    cover->addChild(footer, 0, "footerBG");
    const Size fs = footer->getContentSize();
    auto* back = ArenaWidgets::button("btn_back.png", [this] { goBack(); });
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(0, fs.height * 0.5f));
    footer->addChild(back, 0, "back");
    // The help page may fail to build; then the tap does nothing.
    auto* help = ArenaWidgets::button("btn_gohelp.png", [this] {
        if (auto* page = HelpLayer::create(9))
            addChild(page, OVERLAY_Z);
    });
    help->setPosition(Vec2(fs.width * 0.945f, fs.height * 0.5f));
    footer->addChild(help, 0, "help");
}

void ShopLayer::addBanners()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    struct Banner {
        const char* file;
        float x;
        int mode;
        const char* name;
    };
    // x is the left edge as a share of the visible width: at a width of 640 the banners start at
    // 0, 320 and 480. List 4 has no banner, so no tab leads to it.
    const Banner banners[] = {
        { "banner_shop_jewel.png", 0, 1, "jewelTab" },
        { "banner_shop_g.png", 0.5f, 2, "goldTab" },
        { "banner_shop_item.png", 0.75f, 3, "itemTab" },
    };
    for (const Banner& b : banners) {
        const std::string url = ServerConfig::adServer() + "/apps/" + kBannerFolder + "/" + b.file;
        // A banner that cannot be created is left out with its tab; the others keep their places,
        // since x is fixed per entry.
        SpriteFromURL* banner = SpriteFromURL::createWithURL(url, nullptr, "SpriteFromURL/");
        if (!banner)
            continue;
        banner->setAnchorPoint(Vec2(0, 0));
        banner->setPosition(visible.width * b.x, 0);
        addChild(banner, 0, b.name);
        // The tabs do not swallow; a banner that has no picture yet has no box to touch.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The bounding box is measured in the parent's space, so the touch has to be converted to
        // that space before the two are compared.
        auto inside = [banner](engine::Touch* touch) {
            const Vec2 at = banner->getParent()->convertToNodeSpace(touch->getLocation());
            return banner->getBoundingBox().containsPoint(at);
        };
        listener->onTouchBegan = [inside](engine::Touch* touch, engine::Event*) { return inside(touch); };
        // Copied by value because the banners array is gone once init returns, long before a touch
        // arrives.
        const int mode = b.mode;
        // The finger must also lift inside the banner; sliding off before release cancels the tap.
        listener->onTouchEnded = [this, inside, mode](engine::Touch* touch, engine::Event*) {
            if (!inside(touch))
                return;
            Sound::playSE("se_touch");
            showTab(mode);
        };
        banner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, banner);
    }
}

// A missing header or title ends in a null cast and changes nothing.
void ShopLayer::setTitle(int mode)
{
    engine::Node* header = getChildByName("headerBG");
    if (auto* title = dynamic_cast<engine::Label*>(header ? header->getChildByName("shopText") : nullptr))
        title->setString(Common::getInstance()->getText(titleTextId(mode)));
}

// Reads both balances from the database again and writes them to the labels. The wallet column
// name is also the label's name, and with "BG" added the frame's: "diamond" leads to the frame
// "diamondBG" and its child "diamond". These must match the names addHeader passes.
void ShopLayer::refreshHeader()
{
    engine::Node* header = getChildByName("headerBG");
    if (!header)
        return;
    for (ShopCharge::Currency currency : { ShopCharge::Currency::Diamond, ShopCharge::Currency::Crystal }) {
        const std::string column = ShopCharge::columnOf(currency);
        engine::Node* frame = header->getChildByName(column + "BG");
        if (auto* label = dynamic_cast<engine::Label*>(frame ? frame->getChildByName(column) : nullptr))
            label->setString(std::to_string(ShopCharge::balance(currency)));
    }
}

void ShopLayer::showTab(int mode)
{
    setListView(mode);
    setTitle(mode);
}

// Leaves in steps. With "ShopBackMode" at 2, the first press clears it and shows list 2, and the
// next press leaves the shop. Leaving then refreshes the currencies around the parent, and ends in
// the evolution screen, a new Main scene or simply the screen below.
void ShopLayer::goBack()
{
    const int backMode = UD::loadInt("ShopBackMode");
    if (backMode > 0) {
        // Cleared before the list is shown, or each further press would return to the same list
        // and the shop could not be left.
        UD::saveInt("ShopBackMode", 0);
        showTab(backMode);
        return;
    }
    // The screens the shop leaves show what was bought, also those nested deeper than the
    // shared currency refresh looks (the evolution screen, whose shop stands on it or beside it).
    if (getParent())
        CharaScreen::showCurrenciesAround(getParent());
    // Only a shop that the evolution screen opened on itself reloads it; a 10 left by a
    // shop that was quit another way is cleared.
    const bool reload = UD::loadInt("ShopReloadScene") == RELOAD_EVOLUTION;
    if (reload)
        UD::saveInt("ShopReloadScene", 0);
    // Both conditions count: the parent must be the evolution screen and the flag must have been
    // set. The material counts are updated before its list is built again.
    if (auto* evolution = dynamic_cast<EvolutionLayer*>(getParent()); evolution && reload) {
        evolution->updateMaterialNum();
        evolution->setEvolutionListView();
        removeFromParent();
        return;
    }
    // Under "MainSub" the whole scene gives way to a new Main; elsewhere taking the shop off is
    // enough to show the screen below.
    if (runningSceneName() == "MainSub")
        Director::getInstance()->replaceScene(Main::createScene());
    removeFromParent();
}
