/*
 * Runs the town screen: a zoomable map with a header, a footer and popups around it. Popups and
 * map report back through callbacks, and the handlers then reread the saved balance, refresh the
 * labels and bring the map up to date. The header prints the scene's own mShown amounts, so a
 * handler has to renew these before it calls updateHeader. Until the first help has been dealt
 * with, only the shop opens from the footer's menu buttons.
 */
#include "Town/TownScene.h"

#include "TextFormat.h"
#include "Town/BuildingDetailLayer.h"
#include "Town/BuildingSprite.h"
#include "Town/Common/AdManager.h"
#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/Common/VisibleUtils.h"
#include "Town/HelpTownLayer.h"
#include "Town/ItemLayer.h"
#include "Town/LevelUpLayer.h"
#include "Town/MapLayer.h"
#include "Town/MixLayer.h"
#include "Town/RankUpLayer.h"
#include "Town/ShopTownLayer.h"
#include "Town/StoryLayer.h"
#include "Town/TouchScrollView.h"
#include "WXSqlite.h"
#include "home/Main.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

namespace {

// A menu of the footer, its result reported to the scene.
template <class Menu, class Callback> void openMenu(engine::Node* scene, int z, Callback callback)
{
    // The callback's type is left to the template because the menus report differently: the story
    // and mixing menus pass an int, the item menu passes nothing.
    kesh::Audio::getInstance()->playTapEffect();
    if (auto* menu = Menu::create()) {
        menu->setCallback(callback);
        scene->addChild(menu, z);
    }
}

} // namespace

engine::Scene* TownScene::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

TownScene* TownScene::create()
{
    auto* layer = new TownScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TownScene::~TownScene() = default;

bool TownScene::init()
{
    if (!Layer::init())
        return false;
    auto* save = kesh::UserData::getInstance();
    mCoin = save->getCoin();
    mWood = save->getWood();
    mShownCoin = mCoin;
    mShownWood = mWood;
    // Taken before initHeader runs updateHeader, which would otherwise see a changed rank and show
    // the rank-up banner at every opening.
    mRank = save->getRank();
    auto rows = WXSqlite::getInstance()->selectData("coin, diamond", "user_parameter", "id = 1");
    // Counts as 0 when the row or the column is missing. initFooter prints it, so it has to be
    // read before that call.
    mDiamond = rows.empty() || !rows[0].count("diamond") ? 0 : rows[0]["diamond"];
    mShownDiamond = mDiamond;
    addChild(engine::LayerColor::create(engine::Color4B(82, 195, 241, 255)));
    initScrollView();
    initHeader();
    initFooter();
    // Measures the header and the footer against the scroll view, so all three must exist by now.
    fitMapView();
    mEffectLayer = engine::Layer::create();
    addChild(mEffectLayer, 1);
    mHelpShowed = save->didHelpShow("1");
    return true;
}

void TownScene::initScrollView()
{
    auto* director = engine::Director::getInstance();
    auto visible = director->getVisibleSize();
    auto origin = director->getVisibleOrigin();
    mMapLayer = MapLayer::create();
    mScrollView = TouchScrollView::create(engine::Size(visible.width, visible.height - 100), nullptr);
    mScrollView->setDelegate(this);
    // TouchScrollView forwards taps only to a container that is a MapLayer, which this one is.
    mScrollView->setContainer(mMapLayer);
    mScrollView->setBounceable(false);
    auto map = mMapLayer->getMapSize();
    mScrollView->setContentSize(engine::Size(map.width, map.height - 100));
    mScrollView->setPosition(origin.x, origin.y + 100);
    mScrollView->setMinScale(0.3f);
    mScrollView->setMaxScale(1.0f);
    addChild(mScrollView, 0);
    mScrollView->setZoomScale(0.5f);
    // The offset is measured at the zoomed size, so it follows setZoomScale and repeats its 0.5. A
    // map of 2000 by 1700 has a content of 2000 by 1600, drawn as 1000 by 800, and starts at
    // (-250, -200), a quarter of the way in on both axes.
    mScrollView->setContentOffset(engine::Vec2(-map.width * 0.5f / 4, -(map.height - 100) * 0.5f / 4), false);
    mMapLayer->setCollectingCallback([this](BuildingSprite* b) { onBuildingCollect(b); });
    mMapLayer->setBuildingCallback([this](BuildingSprite* b) { onBuildingTouched(b); });
    mMapLayer->setCharacterCallback([this](CharacterSprite* c, engine::Vec2 p) { onCharacterTouched(c, p); });
}

// The header and the footer draw over the map: the view's scroll limits are taken from the
// strip between them, so that every place of the map can be dragged into sight at any zoom.
void TownScene::fitMapView()
{
    auto* header = getChildByName("Header");
    auto* footer = getChildByName("Footer");
    if (!header || !footer)
        return;
    float bottom = footer->getBoundingBox().getMaxY();
    float top = header->getBoundingBox().getMinY();
    // With no room between the two bars the view keeps the size it got in initScrollView.
    if (top - bottom < 1)
        return;
    // The map keeps its place on the screen; only the limits change.
    auto offset = mScrollView->getContentOffset();
    // With the view at y = 100 and the footer's top at 180, raise is 80 and an offset of -200
    // becomes -280. The map's lower edge stays at 100 - 200 = 180 - 280 = -100.
    float raise = bottom - mScrollView->getPositionY();
    mScrollView->setViewSize(engine::Size(mScrollView->getViewSize().width, top - bottom));
    mScrollView->setPositionY(bottom);
    mScrollView->setContentOffset(engine::Vec2(offset.x, offset.y - raise), false);
}

void TownScene::initHeader()
{
    auto* header = engine::ui::LayoutReader::createNode("csb/HeaderLayer.csb");
    // An empty node under the same name keeps later lookups of "Header" working; setLabel skips
    // the labels it doesn't find.
    if (!header)
        header = engine::Node::create();
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    header->setName("Header");
    // Places the header by its lower edge: with a visible height of 1136 and a header 120 high it
    // sits 1016 above the origin, its top flush with the screen's.
    header->setPosition(origin.x, origin.y + director->getVisibleSize().height - header->getContentSize().height);
    addChild(header, 4);
    for (const char* name : { "RankLabel", "CatNumberLabel", "NextLevelCatNumberLabel", "CoinLabel", "WoodLabel" })
        CSUtils::replaceLabel(header, name, true);
    // Comes after the labels are replaced, because setLabel looks for them with getLabel.
    updateHeader();
}

void TownScene::initFooter()
{
    auto* footer = engine::ui::LayoutReader::createNode("csb/FooterLayer.csb");
    if (!footer)
        footer = engine::Node::create();
    footer->setPosition(kesh::VisibleUtils::getPositionBottomLeft(footer, 100, 0));
    footer->setName("Footer");
    addChild(footer, 2);
    TownButtons::bind(footer, "StoryButton", this, &TownScene::showStory);
    TownButtons::bind(footer, "ItemButton", this, &TownScene::showItem);
    TownButtons::bind(footer, "MixButton", this, &TownScene::showMix);
    TownButtons::bind(footer, "ShopButton", this, &TownScene::showShop);
    updateShopIcon();

    auto* bar = engine::ui::LayoutReader::createNode("csb/BackToLayer.csb");
    if (!bar) {
        // The way home stays even without its bar.
        bar = engine::Node::create();
        auto* home = engine::ui::Button::create("btn_goouttown.png");
        home->setName("GoouttownButton");
        const auto& size = home->getContentSize();
        // Half the button's size plus 10: a button of 100 by 60 is placed at (60, 40).
        home->setPosition(10 + size.width / 2, 10 + size.height / 2);
        bar->addChild(home);
    }
    bar->setPosition(kesh::VisibleUtils::getPositionBottomLeft(bar, 0, 0));
    bar->setName("BackTo");
    addChild(bar, 2);
    TownButtons::bind(bar, "GoouttownButton", this, &TownScene::backTo);
    // Written while the text is still reached through getTextLabel; after replaceLabel,
    // updateDiamond goes through getLabel instead.
    if (auto* diamonds = CSUtils::getTextLabel(bar, "DiamondLabel"))
        diamonds->setString(TextFormat::format("%d", { mDiamond }));
    CSUtils::replaceLabel(bar, "DiamondLabel", true);
}

void TownScene::onEnter()
{
    Layer::onEnter();
    kesh::Audio::getInstance()->playBgm("sound/bgm_main.mp3");
}

void TownScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    AdManager::showAdBanner();
    if (mHelpShowed)
        return;
    if (auto* help = HelpTownLayer::create()) {
        help->showHelpTown("1");
        help->setName("HelpTown");
        // Layer 1 puts the help above the map but below the footer at 2, which leaves the shop
        // button in front; showShop is what takes the help away.
        addChild(help, 1);
    }
}

void TownScene::scrollViewDidScroll(engine::ui::ScrollView*)
{
}
void TownScene::scrollViewDidZoom(engine::ui::ScrollView*)
{
}

void TownScene::onEnterBackground()
{
    mMapLayer->onEnterBackground();
}

void TownScene::onEnterForeground()
{
    mMapLayer->onEnterForeground();
}

void TownScene::setLabel(const std::string& layout, const std::string& label, const std::string& text)
{
    if (auto* found = CSUtils::getLabel(getChildByName(layout), label))
        found->setString(text);
}

void TownScene::updateHeader()
{
    auto* save = kesh::UserData::getInstance();
    int rank = save->getRank();
    setLabel("Header", "RankLabel", TextFormat::format("%d", { rank }));
    if (rank != mRank) {
        // Stored before the banner is shown, so another updateHeader at the same rank brings no
        // second one.
        mRank = rank;
        showRankUp();
    }
    int cats = save->getCatNumber();
    auto* data = kesh::GameData::getInstance();
    setLabel("Header", "CatNumberLabel", TextFormat::format("%d人", { cats }));
    setLabel(
        "Header", "NextLevelCatNumberLabel", TextFormat::format("%d人", { data ? data->getNeedCatsNumber(cats) : 0 }));
    // Prints mShownCoin as it stands, unlike the rank and the cats above, which come fresh from
    // the save.
    updateCoin();
    updateWood();
}

void TownScene::updateCoin()
{
    setLabel("Header", "CoinLabel", TextFormat::format("%dG", { mShownCoin }));
}
void TownScene::updateWood()
{
    setLabel("Header", "WoodLabel", TextFormat::format("%d枚", { mShownWood }));
}
void TownScene::updateDiamond()
{
    setLabel("BackTo", "DiamondLabel", TextFormat::format("%d", { mShownDiamond }));
}

void TownScene::updateShopIcon()
{
    auto* mark = CSUtils::getSprite(getChildByName("Footer"), "NewIconSprite");
    auto* data = kesh::GameData::getInstance();
    if (!mark || !data)
        return;
    auto* save = kesh::UserData::getInstance();
    int rank = save->getRank();
    bool fresh = false;
    for (const auto& value : data->getBuildings()) {
        const auto& row = value.asValueMap();
        int id = kesh::Row::getInt(row, "id");
        // At rank 3 a building of rank 2 that is neither bought nor checked lights the mark, while
        // one of rank 4 does not count yet. One match settles it, so the loop stops there.
        if (kesh::Row::getInt(row, "rank") <= rank && !save->isBoughtBuilding(id) && !save->didBuildingCheck(id)) {
            fresh = true;
            break;
        }
    }
    mark->setVisible(fresh);
}

void TownScene::showRankUp()
{
    kesh::Audio::getInstance()->playEffect("sound/rankup.mp3");
    if (auto* banner = RankUpLayer::create())
        addChild(banner, 6);
    // A higher rank can bring new buildings within reach, so the shop's mark is worked out again.
    updateShopIcon();
}

void TownScene::showStory(engine::Ref*, TownButtons::Phase)
{
    if (mHelpShowed)
        openMenu<StoryLayer>(this, 3, [this](int m) { onMissionClear(m); });
}

void TownScene::showItem(engine::Ref*, TownButtons::Phase)
{
    // Opened on layer 5, over the header at 4; the story, mixing and shop menus on 3 leave the
    // header in front with its amounts.
    if (mHelpShowed)
        openMenu<ItemLayer>(this, 5, [this] { onItemSell(); });
}

void TownScene::showMix(engine::Ref*, TownButtons::Phase)
{
    if (mHelpShowed)
        openMenu<MixLayer>(this, 3, [this](int price) { onMixFinish(price); });
}

void TownScene::showShop(engine::Ref*, TownButtons::Phase)
{
    // The first tap on the shop ends the help. Setting the flag unlocks the other menus at once,
    // and saving it keeps the help from returning the next time the town opens.
    if (!mHelpShowed) {
        mHelpShowed = true;
        kesh::UserData::getInstance()->setHelpShowed("1");
        if (auto* help = getChildByName("HelpTown"))
            help->removeFromParentAndCleanup(true);
    }
    kesh::Audio::getInstance()->playTapEffect();
    if (auto* shop = ShopTownLayer::create()) {
        shop->setCallback([this](int id) { onBuildingBought(id); });
        // A purchase can use up the last new building, and updateHeader renews the mark only when
        // the rank changes, so closing the shop does it.
        shop->setCloseCallback([this] { updateShopIcon(); });
        addChild(shop, 3);
    }
}

void TownScene::backTo(engine::Ref*, TownButtons::Phase)
{
    auto* files = engine::FileUtils::getInstance();
    // Replaces the search paths before the next scene is created, so the files that scene loads
    // are looked up in these folders, "ui" first.
    files->setSearchPaths({ "ui", files->getWritablePath() + "resource/" + "ui" });
    kesh::Audio::getInstance()->playTapEffect();
    engine::Director::getInstance()->replaceScene(Main::createScene());
}

void TownScene::onBuildingTouched(BuildingSprite* building)
{
    kesh::Audio::getInstance()->playTapEffect();
    showBuildingDetail(building->getBuildingId());
}

void TownScene::showBuildingDetail(int buildingId)
{
    auto* detail = BuildingDetailLayer::create();
    auto* building = mMapLayer->getBuilding(buildingId);
    if (!detail || !building)
        return;
    // onLevelUpFinished finds the popup again by this name.
    detail->setName("BuildingDetailPop");
    detail->setBuilding(building);
    detail->setCallback([this](int id) { onBuildingLevelUp(id); });
    addChild(detail, 5);
}

void TownScene::onBuildingLevelUp(int buildingId)
{
    kesh::Audio::getInstance()->playTapEffect();
    if (auto* levelUp = LevelUpLayer::create()) {
        addChild(levelUp, 5);
        // The detail popup stays open meanwhile; onLevelUpFinished replaces it once the level has
        // gone up.
        levelUp->showDetail(buildingId, [this](int id) { onLevelUpFinished(id); });
    }
}

void TownScene::onLevelUpFinished(int buildingId)
{
    kesh::Audio::getInstance()->playEffect("sound/se_levelup.mp3");
    auto* save = kesh::UserData::getInstance();
    // Both amounts are read back from the save rather than computed here, and before updateHeader,
    // which prints the mShown copies.
    mCoin = save->getCoin();
    mWood = save->getWood();
    mShownCoin = mCoin;
    mShownWood = mWood;
    updateHeader();
    mMapLayer->updateMissions();
    if (auto* building = mMapLayer->getBuilding(buildingId)) {
        // The sprite gets its new level before showBuildingDetail hands that same sprite to the
        // new popup.
        building->setLevel(save->getLevelForBuilding(buildingId));
        building->updateTimer();
    }
    // The old popup is closed first, so that two of them never stand under the same name. With
    // none open the cast gives null and only the new one appears.
    if (auto* detail = dynamic_cast<BuildingDetailLayer*>(getChildByName("BuildingDetailPop")))
        detail->close();
    showBuildingDetail(buildingId);
}

void TownScene::onBuildingBought(int)
{
    kesh::Audio::getInstance()->playEffect("sound/SE_buy.mp3");
    mCoin = kesh::UserData::getInstance()->getCoin();
    mShownCoin = mCoin;
    // The whole header and not just the coins, so that a changed cat number or rank shows too, the
    // latter with its banner.
    updateHeader();
    mMapLayer->updateBuildings();
    mMapLayer->updateMissions();
}

// The mixing screen has paid already: only read the balance back. Writing a balance computed
// from the scene's older count could create coins.
void TownScene::onMixFinish(int)
{
    mCoin = kesh::UserData::getInstance()->getCoin();
    mShownCoin = mCoin;
    updateCoin();
}

void TownScene::onItemSell()
{
    // The sale is already in the save, so the balance is only read back and then copied to the
    // amount the header prints.
    mCoin = kesh::UserData::getInstance()->getCoin();
    mShownCoin = mCoin;
    updateHeader();
}
