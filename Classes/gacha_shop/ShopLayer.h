#pragma once

#include "Common.h"
#include "StoreHandler.h"

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
class Layout;
class ListView;
} // namespace ui
} // namespace engine

// The shop overlay: one list on one of four tabs (1 diamond packs bought through the host's
// store, 2 coin packs, 3 boosts and special items, 4 characters), with its header, picture
// tabs and footer. It covers the screen below and swallows every touch its widgets leave.
// Definitions by concern: ShopLayer.cpp (frame, tabs, back road), ShopLayerPopups.cpp,
// ShopLayerRows.cpp, ShopLayerDiamonds.cpp, ShopLayerItems.cpp, ShopLayerCoins.cpp,
// ShopLayerCharas.cpp.
class ShopLayer : public engine::Layer, public StoreHandler {
public:
    static constexpr int OVERLAY_Z = 109;
    static constexpr int WAIT_TAG = 133;
    // The tag the evolution screen gives the shop it opens on itself.
    static constexpr int EVOLUTION_SHOP_TAG = 135;
    // Popups stay above a list rebuilt after them.
    static constexpr int POPUP_Z = 1;
    // "ShopReloadScene" while a shop opened by the evolution screen's material button is up.
    static constexpr int RELOAD_EVOLUTION = 10;

    static ShopLayer* create(int mode);
    // Withdraws the shop as purchase listener (the StoreHandler base does it).
    ~ShopLayer() override;
    virtual bool init(int mode);
    using engine::Layer::init;

    void setListView(int mode);
    // The diamond shortage popup; its yes shows the diamond list and makes back return to
    // list backMode.
    void setBuyDiamond(int backMode);
    // Flashes a row's price label yellow for 0.2 s.
    void setPriceWarning(engine::Label* priceLabel);
    void setConvertIntoCoinMenu(int mode);
    void setConvertIntoCharaMenu(int mode);

    // The host's pushed result is not used: the poll decides.
    void callBackFunc(int state) override;
    void checkBought(float dt);

    // The list shown now.
    int getMode() const { return mMode; }
    // The store request of the purchase running or last run (0 before any).
    int getRequestId() const { return mRequestId; }

    // The title text of each list.
    static int titleTextId(int mode);

private:
    ShopLayer() = default;

    // --- frame, tabs and back road (ShopLayer.cpp) ---
    void addHeader(int mode);
    void addFooter(engine::Node* cover);
    void addBanners();
    void showTab(int mode);
    void goBack();
    void setTitle(int mode);
    // The shop's own counters from the wallet, wherever the shop stands in the tree.
    void refreshHeader();

    // --- rows (ShopLayerRows.cpp) ---
    struct RowWidgets {
        engine::ui::Layout* row = nullptr;
        engine::ui::Button* button = nullptr;
        engine::Label* price = nullptr;
    };
    // The shop's row frame: background, picture, name, description, buy button and price.
    RowWidgets makeRow(const std::string& picture, const std::string& name, const std::string& description,
        const std::string& buttonPicture, const std::string& priceText);
    // The frame without picture and description (the character rows place their own).
    RowWidgets makeBareRow(const std::string& buttonPicture, const std::string& priceText);
    engine::ui::ListView* listView() const;
    // A buy button acts on touch end only and plays no sound of its own.
    static void onBuy(engine::ui::Button* button, const std::function<void()>& action);
    // Keeps the list's scroll place for the next build.
    void saveListPosition();
    // The list rebuilt at the kept scroll place.
    void rebuildList(int mode);

    // --- popups (ShopLayerPopups.cpp) ---
    // The purchase popup frame "resManagePopup" with title, message and close button.
    void showPurchasePopup(const std::string& title, const std::string& message, const std::function<void()>& onClose);

    // --- diamond packs and the store (ShopLayerDiamonds.cpp) ---
    void setDiamondMenu();
    void buyDiamondPack(const std::vector<std::string>& pack);
    void endPurchase(int verdict, int code);

    // --- boosts and special items (ShopLayerItems.cpp) ---
    void setItemMenu(int mode);
    void addBoostRow(const std::vector<std::string>& boost, int mode);
    void addSpecialItemRow(const std::vector<std::string>& item, const Common::Table& itemMaster, int mode);
    void buyBoost(const std::vector<std::string>& boost, const Common::Table& levels, int level, int mode);
    void buySpecialItem(int itemId, int price, engine::Label* priceLabel, int mode);

    // --- coin packs (ShopLayerCoins.cpp) ---
    void buyCoinPack(const std::string& key, int price, int coins, int mode);

    // --- characters (ShopLayerCharas.cpp) ---
    void buyChara(int charaId, int price, engine::Label* ownedLabel, int mode);

    int mMode = 0;
    // 0 no final result yet, 1 failed, 2 succeeded.
    int mPurchaseStatus = 0;
    // Kept by the purchases, never cleared. A flag beside it: (0, 0) is a real place, the
    // list scrolled to its end.
    engine::Vec2 mListPosition;
    bool mHasListPosition = false;
    int mRequestId = 0;
};
