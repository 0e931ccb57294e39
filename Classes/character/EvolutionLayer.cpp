/*
 * Builds the evolution screen around one base character and holds the choice of its partner. A tap
 * in the list goes to pick, which sets or clears the partner, has the materials counted again,
 * offers or withdraws the evolve button and builds the list anew from the changed ids. The panels
 * find their frames by child name, so each frame is added before it is filled. The base panel also
 * has to be filled before the list, whose filter needs the base's kind from it.
 */
#include "character/EvolutionLayer.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "UD.h"
#include "arena/ArenaWidgets.h"
#include "character/BuildupLayer.h"
#include "character/CharaGrid.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/CharaScreen.h"
#include "character/FormationLayer.h"
#include "character/SortLayer.h"
#include "gacha_shop/ShopLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using engine::Size;
using engine::Vec2;

// Returns null when init fails. Otherwise the layer is autoreleased, so the caller must add it to
// a parent or retain it to keep it.
EvolutionLayer* EvolutionLayer::create(int userCharaId)
{
    auto* layer = new EvolutionLayer();
    if (!layer->init(userCharaId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EvolutionLayer::init(int userCharaId)
{
    if (!Layer::init())
        return false;
    // Stored first because the list's filter and its dimming compare each record with this id.
    mBaseUserCharaId = userCharaId;
    Sound::playBGM("bgm_back");
    Popup::addCover(this);
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(117));
    CharaScreen::addCurrency(header, CharaScreen::Currency::Diamond, this);
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);

    engine::Sprite* after = ArenaWidgets::sprite("frame_evolutionmain.png");
    after->setPosition(visible.width * 0.5f, visible.height * 0.765f);
    addChild(after, 0, "frameAfterEvolution");
    // With id 0 both frames stay empty and the screen opens without a base.
    if (userCharaId != 0)
        setFrameAfterEvolutionLayer(userCharaId);
    engine::Sprite* frames = ArenaWidgets::sprite("frame_evolution.png");
    frames->setPosition(visible.width * 0.5f, visible.height * 0.467f);
    addChild(frames, 0, "frameEvolution");
    if (userCharaId != 0)
        setFrameEvolutionLayer(true, userCharaId);

    // Must follow the base panel, which sets mBaseCharaId. Earlier, or when that panel could not
    // read the character, the kind is still 0 and no record of a real kind passes the filter.
    setEvolutionListView();
    addFooter();
    CharaScreen::removeFooterAd();
    if (auto* menu = CharaOperationMenuLayer::create("evolution"))
        addChild(menu, OVERLAY_Z, "menu");
    return true;
}

void EvolutionLayer::addFooter()
{
    CharaScreen::addFooter(this, [this] { back(); }, "footerBG");
    // The call above returns the back button, so the footer itself is fetched by the name just
    // given to it. evolveButton relies on the same name.
    engine::Node* footer = getChildByName("footerBG");
    const Size fs = footer->getContentSize();

    // Its "se_touch" only when the step goes ahead.
    engine::ui::Button* evolve = CharaScreen::quietButton("btn_evolutionistart.png", [this] { this->evolve(); });
    evolve->setPosition(Vec2(fs.width * 0.484f, fs.height * 0.5f));
    // Disabled yet bright: it takes no taps until a partner is offered, but keeps its normal look.
    evolve->setEnabled(false);
    evolve->setBright(true);
    footer->addChild(evolve, 0, "evolutionButton");
    const Size es = evolve->getContentSize();
    // Anchored on the right, so a longer price grows to the left. pick finds the label by this
    // name and changes nothing without it.
    CharaScreen::addLabel(evolve, "0", 24, Vec2(1, 0.5f), Vec2(es.width * 0.88f, es.height * 0.5f), "priceText");

    // Above the footer menu, which would cover the popup's lower buttons.
    engine::ui::Button* sort = ArenaWidgets::button("btn_sort.png", [this] {
        if (auto* popup = SortLayer::create("EvolutionLayer"))
            addChild(popup, OVERLAY_Z);
    });
    sort->setPosition(Vec2(fs.width * 0.865f, fs.height * 0.5f));
    footer->addChild(sort, 0, "sortButton");
}

void EvolutionLayer::setEvolutionListView()
{
    CharaGrid::Options options;
    options.name = "evolutionListView";
    options.height = 0.137f;
    options.top = 0.327f;
    // Every other copy of the base's kind.
    options.keep = [this](const Common::IntMap& record) {
        return record.at("id") != mBaseUserCharaId && record.at("chara_id") == mBaseCharaId;
    };
    options.decorate = [this](CharaGrid::Cell& cell) {
        const Common::IntMap& record = cell.record;
        const bool baseChosen = mBaseUserCharaId != 0;
        const bool partnerChosen = mPartnerUserCharaId != 0;
        // A copy with a deck number other than 0 is dimmed once a base is set. The ids are read
        // while the list is built, so a changed partner shows only after a rebuild.
        if ((record.at("deck_number") != 0 && baseChosen && record.at("id") != mBaseUserCharaId)
            || (baseChosen && record.at("chara_id") != mBaseCharaId)
            || (partnerChosen && record.at("chara_id") != mPartnerCharaId))
            CharaGrid::dim(cell.button);
    };
    options.onTap = [this](const CharaGrid::Cell& cell) { pick(cell.record.at("id"), cell.record.at("chara_id")); };
    CharaGrid::build(this, options);
}

// Works as a toggle. With no partner, tapping copy 9 picks it; tapping 9 again drops it; tapping
// 11 while 9 is picked leaves the choice as it was. The ids come by value, so they hold while the
// list is replaced at the end.
void EvolutionLayer::pick(int userCharaId, int charaId)
{
    engine::ui::Button* button = evolveButton();
    auto* price = button ? dynamic_cast<engine::Label*>(button->getChildByName("priceText")) : nullptr;
    // A second candidate while a partner is picked changes nothing: the partner goes first.
    if (price && (mPartnerUserCharaId == 0 || mPartnerUserCharaId == userCharaId)) {
        if (mPartnerUserCharaId == 0) {
            // Both ids are set before the count, which leaves the partner out, and the count comes
            // before the offer, which depends on whether the materials suffice.
            mPartnerUserCharaId = userCharaId;
            mPartnerCharaId = charaId;
            // A partner of the material's kind is no longer a material.
            countMaterials();
            offerEvolution();
            setFrameEvolutionLayer(false, userCharaId);
        } else {
            // Cleared before counting, so that a dropped partner can count as a material again.
            mPartnerUserCharaId = 0;
            mPartnerCharaId = 0;
            countMaterials();
            // Done here because offerEvolution only ever enables the button.
            button->setEnabled(false);
            button->setBright(true);
            // The panel method adds without removing an older panel, so the right one has to go
            // before another partner is picked.
            if (engine::Node* frames = getChildByName("frameEvolution"))
                frames->removeChildByName("frameEvolutionLayerRight");
            price->setString("0");
        }
    }
    setEvolutionListView();
}

// Null when the footer is not there or its child is not a button, so callers check the result.
engine::ui::Button* EvolutionLayer::evolveButton() const
{
    engine::Node* footer = getChildByName("footerBG");
    return footer ? dynamic_cast<engine::ui::Button*>(footer->getChildByName("evolutionButton")) : nullptr;
}

void EvolutionLayer::openMaterialShop()
{
    // The tag marks an open shop, so a second tap on the "+" does not stack another one.
    if (getChildByTag(ShopLayer::EVOLUTION_SHOP_TAG))
        return;
    // Saved before the shop is created, so the value already stands while the shop sets itself up.
    UD::saveInt("ShopReloadScene", ShopLayer::RELOAD_EVOLUTION);
    if (auto* shop = ShopLayer::create(4))
        addChild(shop, OVERLAY_Z, ShopLayer::EVOLUTION_SHOP_TAG);
}

void EvolutionLayer::back()
{
    // Opener, holder and name are taken before anything is removed, since a removed node no longer
    // knows its parent.
    engine::Node* opener = getParent();
    engine::Node* holder = opener ? opener->getParent() : nullptr;
    const std::string name = opener ? opener->getName() : "";
    // Held while its own button's handler runs.
    retain();
    // A formation or buildup screen underneath is replaced by a new one on the same holder, so it
    // is built from the data as it stands now. The old opener goes even when the new screen could
    // not be created.
    if (holder && (name == "formationLayer" || name == "buildupLayer")) {
        engine::Node* fresh = name == "formationLayer" ? static_cast<engine::Node*>(FormationLayer::create())
                                                       : static_cast<engine::Node*>(BuildupLayer::create());
        if (fresh)
            holder->addChild(fresh, OVERLAY_Z);
        removeFromParent();
        opener->removeFromParent();
    } else {
        // Over anything else only this screen goes: its opener is no screen to rebuild.
        removeFromParent();
    }
    // This may free the layer, so no member may be touched after it.
    release();
}
