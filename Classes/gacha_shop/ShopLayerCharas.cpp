// The characters on sale for diamonds.
#include "gacha_shop/ShopLayer.h"

#include "CharaFigure.h"
#include "Popup.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaTableColumns.h"
#include "character/SkillListLayer.h"
#include "gacha_shop/CharacterStore.h"
#include "gacha_shop/ShopCharge.h"
#include "gacha_shop/ShopTableColumns.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "sskit/SS5Player.h"

using engine::Size;
using engine::Vec2;

namespace {

// Copies kept outside the party: a party member is not for sale and not counted.
int ownedOutsideParty(int charaId)
{
    // Counts by fetching the matching ids, so the result is the number of rows and no match gives
    // 0.
    return static_cast<int>(
        WXSqlite::getInstance()
            ->selectData("id", "user_character", "chara_id = " + std::to_string(charaId) + " and deck_number = 0")
            .size());
}

} // namespace

// Adds one row for each line of "shop_chara", joined with the character's line in "chara_master".
// Lines that cannot be joined are logged and skipped, so one bad entry does not stop the rest of
// the list.
void ShopLayer::setConvertIntoCharaMenu(int mode)
{
    engine::ui::ListView* list = listView();
    if (!list)
        return;
    Common* common = Common::getInstance();
    // Held for the whole loop, because chara below is a reference into this table.
    const Common::Table master = common->getCSV("chara_master");
    for (const auto& sale : common->getCSV("shop_chara")) {
        const int charaId = common->stoi(shopField(sale, ShopChara::CharaId));
        const int price = common->stoi(shopField(sale, ShopChara::Price));
        // Ids count from 1 and table rows from 0. With 120 rows, ids 1 to 120 pass and id 120
        // reads index 119; 0 or 121 would read outside the table. This relies on the rows standing
        // in id order without gaps.
        if (charaId <= 0 || charaId > static_cast<int>(master.size())) {
            engine::log("shop: character %d on sale has no chara_master row; skipped", charaId);
            continue;
        }
        const auto& chara = master[charaId - 1];
        RowWidgets row = makeBareRow("btn_buy1.png", std::to_string(price));
        row.row->setName("shopList" + std::to_string(charaId));
        const Size size = row.row->getContentSize();

        ss::Player* figure
            = CharaFigure::createStanding(CharaFigure::resolveId(shopField(chara, CharaMasterParty::SSId)));
        figure->setScale(0.4f);
        figure->setPosition(Vec2(size.width * 0.146f, size.height * 0.45f));
        row.row->addChild(figure, 0, "figure");

        engine::Label* name = Popup::makeLabel(shopField(chara, CharaMasterSheet::Name), 24);
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(size.width * 0.34f, size.height * 0.79f);
        row.row->addChild(name, 0, "name");

        // One star for each point of rarity, 23.2 apart (29 * 0.8), so the third stands 46.4 right
        // of the first. A rarity of 0 or less draws none.
        const int rarity = common->stoi(shopField(chara, CharaMasterParty::Rarity));
        for (int i = 0; i < rarity; ++i) {
            engine::Sprite* star = ArenaWidgets::sprite("icon_try.png");
            star->setScale(0.8f);
            // The step is the star's 29 points at its scale.
            star->setPosition(size.width * 0.06f + 29 * 0.8f * i, size.height * 0.175f);
            row.row->addChild(star, 0, "star" + std::to_string(i));
        }

        engine::Label* owned = Popup::makeLabel(common->formatText(120, { ownedOutsideParty(charaId) }), 20);
        // Anchored at its right edge, so a longer count grows to the left and stays inside the
        // row.
        owned->setAnchorPoint(Vec2(1, 0.5f));
        owned->setPosition(size.width * 0.95f, size.height * 0.79f);
        row.row->addChild(owned, 0, "owned");

        // The callback keeps the plain label pointer so that buyChara can rewrite the count in
        // place; the label must therefore live as long as the button can be pressed.
        onBuy(row.button, [this, charaId, price, owned, mode] { buyChara(charaId, price, owned, mode); });

        // The information sheets stand on the shop's opener, beside the shop.
        auto* skills = ArenaWidgets::button("btn_info1.png", [this, charaId] {
            // No sheet is added when its creation fails.
            if (auto* sheet = SkillListLayer::create(charaId))
                getParent()->addChild(sheet, OVERLAY_Z);
        });
        skills->setPosition(Vec2(size.width * 0.485f, size.height * 0.485f));
        row.row->addChild(skills, 0, "skillButton");
        auto* detail = ArenaWidgets::button("btn_info2.png", [this, charaId] {
            if (auto* sheet = CharaMoreDetailLayer::create(charaId, 0, true))
                getParent()->addChild(sheet, OVERLAY_Z);
        });
        detail->setPosition(Vec2(size.width * 0.485f, size.height * 0.2f));
        row.row->addChild(detail, 0, "detailButton");
        list->pushBackCustomItem(row.row);
    }
}

// The first check only chooses between the shortage popup and a purchase: at a price of 50, a
// balance of 49 opens the popup and 50 goes on. The popup gets mode so that back can return to
// this list. The charge itself belongs to CharacterStore::store.
void ShopLayer::buyChara(int charaId, int price, engine::Label* ownedLabel, int mode)
{
    if (ShopCharge::balance(ShopCharge::Currency::Diamond) < price) {
        setBuyDiamond(mode);
        return;
    }
    Sound::playSE("se_touch");
    // The row, its first skills, the book entry and the charge land together or not at all.
    if (CharacterStore::store({ { charaId, 1 } }, { CharacterStore::Currency::Diamond, price })) {
        // Mission 6 moves by one only after the store succeeded; a failed one leaves mission,
        // counters and label as they were.
        Common::getInstance()->setMissionProgress(6, 1);
        refreshHeader();
        // Counted from the database again, so the label shows what was stored.
        ownedLabel->setString(Common::getInstance()->formatText(120, { ownedOutsideParty(charaId) }));
    }
    // The row changes in place; the list is not rebuilt.
    saveListPosition();
}
