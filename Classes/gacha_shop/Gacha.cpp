/*
 * Builds the gacha screen from the GachaKind record of one kind. createScene wraps create, whose
 * init settles mKind before the set methods read it to lay out background, header, carousel, draw
 * button and footer. The balance is read from the database while the draw button is built, and a
 * touch on that button goes to playGacha or play11Gacha by the kind's eleven flag. Moving to
 * another kind does not alter this layer: switchTo replaces the whole scene, while the ways to the
 * arena and home go through fadeTo.
 */
#include "gacha_shop/Gacha.h"

#include "gacha_shop/ShopLayer.h"
#include "gacha_shop/rules/GachaKind.h"

#include "ActivityAccessor.h"
#include "Common.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/Arena.h"
#include "arena/ArenaWidgets.h"
#include "home/HelpLayer.h"
#include "home/Main.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

#include <string>

using engine::Director;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;

namespace {

constexpr int kHelpPage = 8;

// A null scene is ignored, so the current one keeps running.
void fadeTo(engine::Scene* scene)
{
    if (scene)
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

void switchTo(int kind)
{
    if (engine::Scene* scene = Gacha::createScene(kind))
        Director::getInstance()->replaceScene(scene);
}

// Reads the stored amount of the currency this kind is paid in. No row, or a column that
// selectData left out because it is NULL or text, counts as 0; count is asked first because
// operator[] on the map would insert a missing key.
int balance(const GachaKind& kind)
{
    const char* column = kind.currency == GachaKind::Currency::Crystal ? "crystal" : "diamond";
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    return rows.empty() || !rows[0].count(column) ? 0 : rows[0][column];
}

} // namespace

engine::Scene* Gacha::createScene(int kind)
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create(kind))
        scene->addChild(layer);
    return scene;
}

Gacha* Gacha::create(int kind)
{
    auto* layer = new Gacha();
    // A layer that fails is deleted by hand because it has not been handed to autorelease yet.
    if (!layer->init(kind)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Gacha::init(int kind)
{
    if (!Layer::init())
        return false;
    // Keeps the number of the record that was found rather than the raw argument, so every later
    // lookup with mKind starts from the table's own number.
    mKind = GachaKind::of(kind).kind;
    Sound::playBGM("bgm_gacha");
    // Background, draw button and footer are all added at z order 0, so the background has to go
    // in first to lie behind the rest.
    setBG();
    setHeader();
    setCharaIntroduction();
    setGachaButton();
    setFooter();
    ActivityAccessor::doFunctionWithArg("GAIScreen", GachaKind::of(mKind).screenPath, "", "", "");
    return true;
}

void Gacha::setBG()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* bg = ArenaWidgets::sprite(GachaKind::of(mKind).background);
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(bg, 0, "bg");
}

void Gacha::setHeader()
{
    const GachaKind kind = GachaKind::of(mKind);
    Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(kind.titleText));
    const Size hs = header->getContentSize();
    // Attribute 0 means no icon, and the title stays where ScreenHeader put it. Otherwise the icon
    // starts at 6% of the header width and the title moves to 12% to make room.
    if (kind.attribute) {
        Sprite* icon = ArenaWidgets::sprite("icon_zokusei" + std::to_string(kind.attribute) + "_mini.png");
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(hs.width * 0.06f, hs.height * 0.5f);
        header->addChild(icon, 0, "attribute");
        if (engine::Node* title = header->getChildByName("title"))
            title->setPosition(hs.width * 0.12f, hs.height * 0.5f);
    }
    const bool crystal = kind.currency == GachaKind::Currency::Crystal;
    Sprite* frame = crystal
        ? ScreenHeader::addAmount(header, "crystalBG", "header_frame_crystal.png", 0.77f, "crystal", 0.775f)
        : ScreenHeader::addAmount(header, "diamondBG", "header_frame_jewel.png", 0.817f, "diamond", 0.692f);
    const Size fs = frame->getContentSize();
    // For a crystal kind the plus leaves for the arena scene; for the others it lays the shop over
    // this screen, which stays in place below.
    Button* plus = ArenaWidgets::button("btn_plus.png", [this, crystal] {
        if (crystal) {
            fadeTo(Arena::createScene());
            return;
        }
        if (auto* shop = ShopLayer::create(1))
            addChild(shop, OVERLAY_Z);
    });
    plus->setAnchorPoint(Vec2(1, 0.5f));
    plus->setPosition(Vec2(fs.width, fs.height * 0.5f));
    frame->addChild(plus, 0, "plus");
}

void Gacha::setGachaButton()
{
    const GachaKind kind = GachaKind::of(mKind);
    const Size visible = Director::getInstance()->getVisibleSize();
    struct Fan {
        float x, y, scale;
    };
    // Mirrored pairs as shares of the visible size, from the edges inward: 0.06 with 0.94 first,
    // 0.55 with 0.45 last, growing from scale 0.55 to 0.9. All are added at the same z order, so
    // the order of the table decides which picture covers which.
    const Fan fan[] = {
        { 0.06f, 0.46f, 0.55f },
        { 0.94f, 0.46f, 0.55f },
        { 0.14f, 0.445f, 0.64f },
        { 0.86f, 0.445f, 0.64f },
        { 0.23f, 0.43f, 0.72f },
        { 0.77f, 0.43f, 0.72f },
        { 0.34f, 0.42f, 0.86f },
        { 0.66f, 0.42f, 0.86f },
        { 0.55f, 0.42f, 0.9f },
        { 0.45f, 0.42f, 0.9f },
    };
    for (const Fan& icon : fan) {
        Sprite* sprite = ArenaWidgets::sprite(kind.fanIcon);
        sprite->setPosition(visible.width * icon.x, visible.height * icon.y);
        sprite->setScale(icon.scale);
        addChild(sprite, 0, "fan");
    }

    Button* draw = Button::create(kind.drawButton, kind.drawButton);
    // Without its picture the button is still made, empty, so the calls below have something to
    // work on.
    if (!draw)
        draw = Button::create();
    draw->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.273f));
    // Decided once: a balance changed later shows only after the screen is built again.
    draw->setEnabled(kind.affordable(balance(kind)));
    // Comes after setEnabled, so that a button that takes no touches still keeps its normal
    // picture.
    draw->setBright(true);
    // The eleven flag is copied into the listener because kind is a local that is gone when the
    // touch arrives. Only a release on the button draws.
    draw->addTouchEventListener([this, eleven = kind.eleven](engine::Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_gacha_on");
        if (eleven)
            play11Gacha();
        else
            playGacha();
    });
    addChild(draw, 0, "drawButton");
}

void Gacha::setFooter()
{
    const GachaKind kind = GachaKind::of(mKind);
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    // Raised by 100 because the attribute tabs added at the end of this method stand below it,
    // from y 0.
    footer->setPosition(visible.width * 0.5f, 100);
    addChild(footer, 0, "footer");
    const Size fs = footer->getContentSize();

    Button* back = ArenaWidgets::button("btn_back.png", [] { fadeTo(Main::createScene()); });
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(0, fs.height * 0.5f));
    footer->addChild(back, 0, "back");

    for (const GachaKind::Tab& tab : kind.tabs()) {
        Button* button = ArenaWidgets::button(tab.picture, [opens = tab.opens] { switchTo(opens); });
        button->setPosition(Vec2(fs.width * tab.x, fs.height * 0.5f));
        button->setEnabled(tab.enabled);
        button->setBright(true);
        // The node is named after its picture without the last four characters, as "btn_back.png"
        // would give "btn_back", so the extension must have three letters.
        footer->addChild(button, 0, tab.picture.substr(0, tab.picture.size() - 4));
    }

    Button* help = ArenaWidgets::button("btn_gohelp.png", [this] {
        if (auto* page = HelpLayer::create(kHelpPage))
            addChild(page, OVERLAY_Z);
    });
    help->setPosition(Vec2(fs.width * 0.945f, fs.height * 0.5f));
    footer->addChild(help, 0, "help");

    // Attributes 1 to 5 open kinds 4 to 8, so attribute 2 opens kind 5. The tabs are centred at
    // 10, 30, 50, 70 and 90% of the width: attribute 3 gives 0.1 + 0.2 * 2 = 0.5.
    for (int attribute = 1; attribute <= 5; ++attribute) {
        const std::string picture = "btn_gacha" + std::to_string(attribute) + ".png";
        Button* tab = ArenaWidgets::button(picture, [attribute] { switchTo(attribute + 3); });
        tab->setAnchorPoint(Vec2(0.5f, 0));
        tab->setPosition(Vec2(visible.width * (0.1f + 0.2f * static_cast<float>(attribute - 1)), 0));
        addChild(tab, 0, "btn_gacha" + std::to_string(attribute));
    }
}
