/*
 * Holds what the character screens share: currency amounts, footer, list, labels, buttons and the
 * way out of a screen. The builders of footers, lists and labels hang a named node on the given
 * parent and return it, and later lookups rely on such names, as when the amounts are refreshed.
 * close() removes a screen and lets leaveScene() choose the next scene by the running scene's
 * name.
 */
#include "character/CharaScreen.h"

#include "Common.h"
#include "Popup.h"
#include "home/Main.h"
#include "arena/Arena.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using engine::Size;
using engine::Vec2;

engine::Sprite* CharaScreen::addCurrency(engine::Sprite* header, Currency currency, engine::Node* screen)
{
    const bool coin = currency == Currency::Coin;
    return CurrencyHeader::add(screen, header, currency, coin ? 0.77f : 0.462f, coin ? 0.77f : 0.692f, true);
}

namespace {

// Both amounts come from the single row with id 1. Without that row the map is empty and the
// labels show 0.
Common::IntMap wallet()
{
    auto rows = WXSqlite::getInstance()->selectData("coin, diamond", "user_parameter", "id = 1");
    return rows.empty() ? Common::IntMap{} : rows[0];
}

// Follows names from the header to the label: "headerBG", then "coinBG", then "coin". A missing
// step skips that currency, so the function can be tried on nodes that have no header. values is
// not const because operator[] inserts a 0 for a missing key.
void showAmounts(engine::Node* screen, Common::IntMap& values)
{
    engine::Node* header = screen->getChildByName("headerBG");
    for (const char* currency : {"coin", "diamond"}) {
        engine::Node* frame = header ? header->getChildByName(std::string(currency) + "BG") : nullptr;
        if (auto* label = frame ? dynamic_cast<engine::Label*>(frame->getChildByName(currency)) : nullptr)
            label->setString(std::to_string(values[currency]));
    }
}

} // namespace

void CharaScreen::showCurrencies(engine::Node* screen)
{
    Common::IntMap values = wallet();
    showAmounts(screen, values);
}

void CharaScreen::showCurrenciesAround(engine::Node* node)
{
    // Read once, so every header met on the way up shows the same amounts.
    Common::IntMap values = wallet();
    // Climbs from the node to the top and tries each ancestor and its direct children, which also
    // reaches headers on neighbouring layers. Anything deeper inside a neighbour is not visited.
    for (engine::Node* above = node; above; above = above->getParent()) {
        showAmounts(above, values);
        for (engine::Node* child : above->getChildren())
            showAmounts(child, values);
    }
}

engine::ui::Button* CharaScreen::addFooter(engine::Node* parent, std::function<void()> back, const std::string& name)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    parent->addChild(footer, 0, name);
    engine::ui::Button* button = ArenaWidgets::button("btn_back.png", std::move(back));
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(Vec2(0, footer->getContentSize().height * 0.5f));
    footer->addChild(button, 0, "backButton");
    return button;
}

engine::ui::Button* CharaScreen::quietButton(const std::string& picture, std::function<void()> onEnded)
{
    // The same picture serves the normal and the pressed state, so a touch does not change the
    // look.
    auto* button = engine::ui::Button::create(picture, picture);
    // Falls back to a button without a picture, so the listener below has something to hang on.
    if (!button)
        button = engine::ui::Button::create();
    button->addTouchEventListener([onEnded](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Acts only when the touch ends on the button, and an empty handler is allowed.
        if (type == engine::ui::Widget::TouchEventType::ENDED && onEnded)
            onEnded();
    });
    return button;
}

engine::ui::ListView* CharaScreen::addList(engine::Node* parent, float height, float top)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* list = engine::ui::ListView::create();
    list->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(8);
    list->setContentSize(Size(visible.width, visible.height * height));
    // Anchored at the upper edge, so top fixes where the list begins and height how far it reaches
    // down.
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * top));
    parent->addChild(list, 0, "list");
    return list;
}

engine::Label* CharaScreen::addLabel(engine::Node* parent, const std::string& text, float size, const Vec2& anchor,
                                     const Vec2& at, const std::string& name)
{
    engine::Label* label = Popup::makeLabel(text, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 0, name);
    return label;
}

// Replaces the running scene with a new one of its sort: "Main" and "MainSub" lead to Main,
// "Arena" to Arena. Other names, or no scene at all, change nothing, and with arenaOnly the first
// two are left alone as well.
void CharaScreen::leaveScene(bool arenaOnly)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    const std::string scene = running ? running->getName() : "";
    if (!arenaOnly && (scene == "Main" || scene == "MainSub")) {
        // If the new scene cannot be made, the running one stays.
        if (auto* home = Main::createScene())
            director->replaceScene(home);
    } else if (scene == "Arena") {
        if (auto* arena = Arena::createScene())
            director->replaceScene(arena);
    }
}

engine::Node* CharaScreen::mainLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The root layer is the scene's second child, so fewer than two children give null, and
    // callers have to check for it.
    if (!scene || scene->getChildrenCount() < 2)
        return nullptr;
    return scene->getChildren()[1];
}

engine::ui::Button* CharaScreen::addEvolutionButton(engine::Node* panel, const std::map<std::string, int>& evolution,
                                                    const Vec2& at, std::function<void()> open)
{
    // Both keys have to be in the map, because at() throws for a missing one.
    const bool evolvable = evolution.at("evolvableFlag") != 0;
    // An evolvable character with count 2 gets an active button reading 2. One that is no longer
    // evolvable but has count 2 gets a locked button with text 119. With count 0 and not evolvable
    // there is no button, and the caller gets null.
    if (!evolvable && evolution.at("count") <= 0)
        return nullptr;
    engine::ui::Button* button = ArenaWidgets::button("btn_evolution.png", std::move(open));
    button->setPosition(at);
    button->setEnabled(evolvable);
    button->setBright(true);
    panel->addChild(button, 0, "evolutionButton");
    const std::string count = evolvable ? std::to_string(evolution.at("count")) : Common::getInstance()->getText(119);
    const Size bs = button->getContentSize();
    addLabel(button, count, 20, Vec2(0.5f, 0.5f), Vec2(bs.width * 0.7f, bs.height * 0.5f), "countText");
    return button;
}

void CharaScreen::close(engine::Node* screen, bool arenaOnly)
{
    // Held while the scene may be replaced under it.
    screen->retain();
    // Taken off first, so the screen is no longer part of the scene that leaveScene() may replace.
    screen->removeFromParent();
    leaveScene(arenaOnly);
    // This may destroy the screen, so a caller without its own reference must not touch it after
    // close().
    screen->release();
}

void CharaScreen::removeFooterAd()
{
    engine::Node* main = mainLayer();
    // Without a root layer or an ad nothing happens, so the call can be repeated.
    if (engine::Node* ad = main ? main->getChildByTag(FOOTER_AD_TAG) : nullptr)
        ad->removeFromParent();
}
