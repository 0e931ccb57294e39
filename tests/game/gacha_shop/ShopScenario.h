#pragma once

// The shop through the harness on the installed sample set: the dev server serves the tab
// banners, the desktop host's simulated store runs the purchases.
#include "game/home/HomeScenario.h"

#include "UD.h"
#include "gacha_shop/ShopLayer.h"
#include "home/Main.h"

#include "engine/platform/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <string>
#include <vector>

class ShopScenario : public HomeScenario {
protected:
    bool offline() const override { return false; }

    static void setWallet(int coin, int diamond, int crystal)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter",
            "coin = " + std::to_string(coin) + ", diamond = " + std::to_string(diamond)
                + ", crystal = " + std::to_string(crystal),
            "id = 1"));
    }
    static int wallet(const std::string& column) { return value(column, "user_parameter", "id = 1"); }

    // The home screen with the shop opened on it as its header "+" does; the banners loaded.
    ShopLayer* openShop(int mode)
    {
        show([] { return Main::createScene(); });
        return addShop(findAll("Main").front(), mode);
    }
    // A scene of that name with a plain root layer, the shop opened on the root.
    ShopLayer* openShopIn(const std::string& sceneName, int mode)
    {
        show([&] {
            auto* scene = engine::Scene::create();
            scene->setName(sceneName);
            scene->addChild(engine::Layer::create(), 0, "root");
            return scene;
        });
        return addShop(getRunningScene()->getChildByName("root"), mode);
    }
    ShopLayer* addShop(engine::Node* parent, int mode, int tag = -1)
    {
        ShopLayer* shop = ShopLayer::create(mode);
        if (!shop) {
            ADD_FAILURE() << "no shop";
            return nullptr;
        }
        parent->addChild(shop, ShopLayer::OVERLAY_Z, tag);
        mShopPath = engine::NodePath::pathOf(getRunningScene(), shop);
        EXPECT_TRUE(waitFor([&] { return bannersLoaded(); }, 5)) << "the tab banners never came";
        return shop;
    }
    bool bannersLoaded()
    {
        for (const char* tab : { "jewelTab", "goldTab", "itemTab" }) {
            auto* banner = dynamic_cast<engine::Sprite*>(tryFind(shopPath(tab)));
            if (!banner || banner->getContentSize().width <= 0)
                return false;
        }
        return true;
    }

    std::string shopPath(const std::string& below = "") const
    {
        return below.empty() ? mShopPath : mShopPath + "/" + below;
    }
    ShopLayer* shop() const { return dynamic_cast<ShopLayer*>(tryFind(mShopPath)); }
    std::string title() { return labelText(shopPath("headerBG/shopText")); }
    std::string text(int id) { return Common::getInstance()->getText(id); }
    std::string back() const { return shopPath("LayerColor[0]/footerBG/back"); }
    std::string row(const std::string& name) const { return shopPath("shopLayerListView/" + name); }
    engine::ui::ListView* list() { return dynamic_cast<engine::ui::ListView*>(tryFind(shopPath("shopLayerListView"))); }
    // A row of the list by its name: the list's clipper, then its inner container, hold it.
    std::string rowPath(const std::string& name)
    {
        engine::ui::ListView* view = list();
        if (!view)
            return "";
        engine::Node* item = view->getInnerContainer()->getChildByName(name);
        return item ? engine::NodePath::pathOf(getRunningScene(), item) : "";
    }
    // Scrolls the list so that the row is inside its box.
    void scrollTo(const std::string& name)
    {
        engine::ui::ListView* view = list();
        ASSERT_NE(view, nullptr);
        engine::Node* item = view->getInnerContainer()->getChildByName(name);
        ASSERT_NE(item, nullptr) << name;
        const float fromTop
            = view->getInnerContainerSize().height - item->getPositionY() - item->getContentSize().height;
        view->setScrollOffset(std::min(fromTop, view->getMaxScrollOffset()));
        frames(1);
    }
    // Presses a row's buy button as a player does: scrolled into view first.
    bool buy(const std::string& name)
    {
        scrollTo(name);
        return tap(rowPath(name) + "/buyButton");
    }
    std::string priceOf(const std::string& name) { return labelText(rowPath(name) + "/buyButton/price"); }

    bool hostReceived(const std::string& call) const
    {
        const auto calls = hosttest::receivedCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int hostCount(const std::string& call) const
    {
        const auto calls = hosttest::receivedCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Effects played since the last clearSounds(), by name ("se_touch").
    static std::vector<std::string> effects()
    {
        std::vector<std::string> names;
        for (const auto& record : engine::Audio::getInstance()->getRecords())
            if (record.operation == "playEffect") {
                const std::string file = record.path.substr(record.path.rfind('/') + 1);
                names.push_back(file.substr(0, file.rfind('.')));
            }
        return names;
    }
    static void clearSounds() { engine::Audio::getInstance()->clearRecords(); }

    std::string mShopPath;
};
