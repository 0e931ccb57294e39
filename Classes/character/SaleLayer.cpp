/*
 * Lets the player pick characters from a grid and turns them into coins in one database
 * transaction. Each cell gets its price when it is built, a tap moves that price in or out of
 * mSelectedCharas, and the info bar and the sale both work from that map. The picked state is kept
 * twice, in the map and in the markers' visibility, so whatever builds the grid anew must also
 * empty the map. Sorting and selling both do so before the new grid appears.
 */
#include "character/SaleLayer.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "Wallet.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaGrid.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/SortLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;
using Statement = WXSqlite::Statement;
using Check = Statement::Check;

namespace {

const engine::Color4B kYellow(255, 255, 0, 255);

} // namespace

// Gives null when init fails; otherwise the layer is autoreleased, so the caller has to add it to
// a parent to keep it.
SaleLayer* SaleLayer::create()
{
    auto* layer = new SaleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SaleLayer::init()
{
    if (!Layer::init())
        return false;
    Common* common = Common::getInstance();
    Sound::playBGM("bgm_back");
    Popup::addCover(this);
    setName("saleLayer");
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* header = ScreenHeader::add(this, common->getText(83));
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);

    // The grid may be built before the info bar because building it picks nothing; showInfo, which
    // needs the bar, first runs on a tap.
    setSaleListView();

    engine::Sprite* bar = ArenaWidgets::sprite("infobar.png");
    // Hidden because nothing is picked yet; from here on showInfo alone decides whether it is
    // seen.
    bar->setVisible(false);
    bar->setPosition(visible.width * 0.5f, visible.height * 0.205f);
    addChild(bar, OVERLAY_Z, "infoBar");
    const Size bs = bar->getContentSize();
    engine::Sprite* coinFrame = ArenaWidgets::sprite("header_frame_coin.png");
    coinFrame->setPosition(bs.width * 0.81f, bs.height * 0.5f);
    bar->addChild(coinFrame, 0, "coinFrame");
    CharaScreen::addLabel(bar, common->formatText(85, {0}), 24, Vec2(0, 0.5f), Vec2(bs.width * 0.02f, bs.height * 0.5f),
                          "infoBarText");
    // Lifted above the coin frame, so that the frame's picture cannot hide the number.
    CharaScreen::addLabel(bar, "0", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.96f, bs.height * 0.5f), "infoBarCoinText")
        ->setLocalZOrder(1);

    CharaScreen::addFooter(this, [this] { back(); });
    // The footer is found by name, so addFooter must have run before this.
    engine::Node* footer = getChildByName("footer");
    const Size fs = footer->getContentSize();
    // Its own effect, and only when something is picked.
    engine::ui::Button* sellButton = CharaScreen::quietButton("btn_sell.png", [this] { sell(); });
    sellButton->setPosition(Vec2(fs.width * 0.5f, fs.height * 0.5f));
    footer->addChild(sellButton, 0, "sellButton");
    // The popup has to be a direct child of this layer: it finds the list to rebuild through its
    // parent, and checks that parent against the word passed here.
    engine::ui::Button* sort = ArenaWidgets::button("btn_sort.png", [this] {
        if (auto* popup = SortLayer::create("SaleLayer"))
            addChild(popup, OVERLAY_Z);
        // The list is built anew when the popup closes; every pick goes now.
        mSelectedCharas.clear();
        showInfo();
    });
    sort->setPosition(Vec2(fs.width * 0.865f, fs.height * 0.5f));
    footer->addChild(sort, 0, "sortButton");

    CharaScreen::removeFooterAd();
    // The menu is optional, and the screen opens without it when it cannot be created.
    if (auto* menu = CharaOperationMenuLayer::create("sale"))
        addChild(menu, OVERLAY_Z, "menu");
    return true;
}

// Leaves mSelectedCharas alone. A caller with picks must clear them itself, or the bar would go on
// counting characters whose new markers are hidden.
void SaleLayer::setSaleListView()
{
    Common* common = Common::getInstance();
    CharaGrid::Options options;
    options.name = "SalelistView";
    options.height = 0.73f;
    options.top = 0.92f;
    // Party members are never offered.
    options.keep = [](const Common::IntMap& record) { return record.at("deck_number") == 0; };
    options.decorate = [common](CharaGrid::Cell& cell) {
        const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(cell.record.at("chara_id")));
        // Level tables have one row per level counted from 0, so a level 12 character is priced
        // from row 11.
        const std::string price = Common::cell(levels, cell.record.at("level") - 1, CharaLevel::SalePrice);
        const Size bs = cell.button->getContentSize();
        CharaScreen::addLabel(cell.button, common->formatText(84, {price}), 20, Vec2(0.5f, 0.5f),
                              Vec2(bs.width * 0.5f, bs.height * 0.26f), "price")
            ->setTextColor(kYellow);
        engine::Sprite* marker = ArenaWidgets::sprite("icon_select.png");
        marker->setVisible(false);
        marker->setPosition(bs.width * 0.5f, bs.height * 0.5f);
        cell.button->addChild(marker, 1, "marker");
        // Stored in the cell's own record so that onTap need not read the table again. onTap
        // fetches it with at(), which throws if the key is not there, so this step must stay.
        cell.record["price"] = common->stoi(price);
    };
    options.onTap = [this](const CharaGrid::Cell& cell) {
        toggle(cell.button->getChildByName("marker"), cell.record.at("id"), cell.record.at("price"));
    };
    CharaGrid::build(this, options);
}

// The marker is the switch and the map follows it. A first tap shows the marker and stores the
// price, a second hides it and erases the entry, so a character can never be counted twice.
void SaleLayer::toggle(engine::Node* marker, int userCharaId, int price)
{
    marker->setVisible(!marker->isVisible());
    if (marker->isVisible())
        mSelectedCharas[userCharaId] = price;
    else
        mSelectedCharas.erase(userCharaId);
    showInfo();
}

// Adds the sum up from the map each time instead of keeping a running total, so it cannot drift
// from the picks. Prices of 300 and 450 show a count of 2 and 750 coins; with no picks the bar is
// hidden.
void SaleLayer::showInfo()
{
    int sum = 0;
    for (const auto& [id, price] : mSelectedCharas)
        sum += price;
    engine::Node* bar = getChildByName("infoBar");
    bar->setVisible(!mSelectedCharas.empty());
    const int count = static_cast<int>(mSelectedCharas.size());
    dynamic_cast<engine::Label*>(bar->getChildByName("infoBarText"))->setString(Common::getInstance()->formatText(85, {count}));
    dynamic_cast<engine::Label*>(bar->getChildByName("infoBarCoinText"))->setString(std::to_string(sum));
}

// An empty selection ends it before the sound and before any statement. After that, the picks and
// the grid are reset whether or not the sale was stored, so the screen shows again what the
// database holds.
void SaleLayer::sell()
{
    if (mSelectedCharas.empty())
        return;
    Sound::playSE("se_coingetfin");
    // Each row goes only while it is still outside the party, and the credit is for exactly the
    // rows that go: all in one transaction, or nothing.
    long long sum = 0;
    std::vector<Statement> statements;
    // With picks worth 300 and 450 this makes two deletes and a credit of 750. If one of the two
    // has joined the party meanwhile, its delete hits no row and the other character stays as
    // well.
    for (const auto& [id, price] : mSelectedCharas) {
        sum += price;
        statements.push_back({ "DELETE FROM user_character WHERE id = " + std::to_string(id) + " AND deck_number = 0",
            Check::ChangesRow });
    }
    statements.push_back({ "UPDATE user_parameter SET " + Wallet::sqlAdd("coin", sum) + " WHERE id = 1",
        Check::ChangesRow });
    // The mission counts coins earned, not characters sold. It is only required to run, so a
    // missing mission row does not undo the sale.
    statements.push_back({ "UPDATE mission SET progress = progress + " + std::to_string(sum) + " WHERE id = 2",
        Check::Runs });
    // The log needs the number of picks, so the map may be cleared only after this.
    if (!WXSqlite::getInstance()->runInTransaction("user_character", statements))
        engine::log("SaleLayer: the sale of %d characters was not stored", static_cast<int>(mSelectedCharas.size()));
    // Opened from the footer menu the screen lies deeper than the shared refresh looks.
    CharaScreen::showCurrencies(this);
    // Must precede the new grid, whose markers all start hidden.
    mSelectedCharas.clear();
    showInfo();
    setSaleListView();
}

void SaleLayer::back()
{
    CharaScreen::close(this);
}
