/*
 * Builds the footer menu shared by the character screens. init() lays four screen buttons on a
 * footer picture from one table of pictures, places, words and factories, and adds a help button
 * whose page depends on the screen's word. A tap runs the entry's factory and hangs the new screen
 * under this menu. Such a screen can hold a menu of its own, as BuildupLayer does, so screens nest
 * inside one another and go away with the one below.
 */
#include "character/CharaOperationMenuLayer.h"

#include "arena/ArenaWidgets.h"
#include "character/BuildupLayer.h"
#include "character/FormationLayer.h"
#include "character/SaleLayer.h"
#include "character/SynthesisLayer.h"
#include "home/HelpLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <functional>

using engine::Vec2;
using engine::ui::Button;

CharaOperationMenuLayer* CharaOperationMenuLayer::create(const std::string& screen)
{
    auto* layer = new CharaOperationMenuLayer();
    if (!layer->init(screen)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CharaOperationMenuLayer::~CharaOperationMenuLayer() = default;

int CharaOperationMenuLayer::helpPage(const std::string& screen)
{
    if (screen == "formation")
        return 3;
    if (screen == "buildup")
        return 4;
    if (screen == "synthesis")
        return 5;
    return screen == "sale" ? 6 : 2;
}

bool CharaOperationMenuLayer::init(const std::string& screen)
{
    if (!Layer::init())
        return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 0);
    addChild(footer, 0, "footer");
    const engine::Size fs = footer->getContentSize();

    // word is compared with the open screen's word, while name is only the button's node name on
    // the footer.
    struct Entry {
        const char* picture;
        float x;
        const char* word;
        const char* name;
        std::function<engine::Node*()> open;
    };
    // The factories must run at the tap, not here: BuildupLayer::create() builds a menu in turn,
    // so making the screens now would never end. The written return type lets the different layer
    // classes share one function type.
    const Entry entries[] = {
        {"btn_change.png", 0.12f, "formation", "formationButton",
         []() -> engine::Node* { return FormationLayer::create(); }},
        {"btn_kyouka.png", 0.335f, "buildup", "buildupButton", []() -> engine::Node* { return BuildupLayer::create(); }},
        {"btn_gousei2.png", 0.55f, "synthesis", "synthesisButton",
         []() -> engine::Node* { return SynthesisLayer::create(0); }},
        {"btn_gosell.png", 0.765f, "sale", "saleButton", []() -> engine::Node* { return SaleLayer::create(); }},
    };
    float y = fs.height * 0.5f;
    for (const Entry& entry : entries) {
        // Copied for the closure, since the table is gone once init() returns.
        auto open = entry.open;
        Button* button = ArenaWidgets::button(entry.picture, [this, open] {
            // Created before the guide is removed, so a screen that fails to build leaves
            // everything as it was.
            engine::Node* opened = open();
            if (!opened)
                return;
            // The screen opened here leaves the one below: its guide (the marker stays after
            // the popup closes) would stand over the new screen.
            if (engine::Node* host = getParent())
                host->removeChildByTag(FormationLayer::GUIDE_TAG);
            addChild(opened, SCREEN_Z);
        });
        button->setScale(0.8f);
        button->setPosition(Vec2(fs.width * entry.x, y));
        // Compares the text, so "buildup" locks only buildupButton; a word that matches no entry
        // leaves all four active.
        button->setEnabled(screen != entry.word);
        // Comes after setEnabled(), so the locked button keeps its normal look.
        button->setBright(true);
        footer->addChild(button, 0, entry.name);
    }
    const int page = helpPage(screen);
    Button* help = ArenaWidgets::button("btn_gohelp.png", [this, page] {
        if (auto* layer = HelpLayer::create(page))
            addChild(layer, SCREEN_Z);
    });
    help->setPosition(Vec2(fs.width * 0.936f, y));
    footer->addChild(help, 0, "helpButton");
    return true;
}
