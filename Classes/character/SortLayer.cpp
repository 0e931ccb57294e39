/*
 * Lets the player choose an attribute and a sort key, stores both and has the screen underneath
 * build its list again. The choices start from the saved values, and button taps change them in
 * memory only. Picking a sort key or touching outside the buttons then saves them, rebuilds the
 * list and closes the popup. The popup must be a child of the screen whose name it was created
 * with, because the rebuild goes through its parent.
 */
#include "character/SortLayer.h"

#include "Sound.h"
#include "UD.h"
#include "arena/ArenaWidgets.h"
#include "character/BuildupLayer.h"
#include "character/EvolutionLayer.h"
#include "character/SaleLayer.h"
#include "character/SwapLayer.h"
#include "character/SynthesisLayer.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <functional>

using engine::Vec2;
using engine::ui::Button;

namespace {

constexpr int kAttributes = 5;
constexpr int kSortKeys = 10;
constexpr float kPanelWidth = 300;
constexpr float kPanelHeight = 318;
constexpr float kKeyRowStep = 53;

// The cast makes sure the parent really is the screen its word claims; on a mismatch nothing is
// called and the caller gets false to log.
template <class Screen>
bool rebuildOn(engine::Node* parent, void (Screen::*builder)())
{
    auto* screen = dynamic_cast<Screen*>(parent);
    if (!screen)
        return false;
    (screen->*builder)();
    return true;
}

struct Caller {
    const char* word;
    std::function<bool(engine::Node*)> rebuild;
};

// A further screen with a sort button needs an entry here, and its word must equal the one it
// passes to create. The table is built on the first call and then kept.
const std::vector<Caller>& callers()
{
    static const std::vector<Caller> table = {
        { "BuildupLayer", [](engine::Node* p) { return rebuildOn(p, &BuildupLayer::setBuildupListView); } },
        { "SynthesisLayer", [](engine::Node* p) { return rebuildOn(p, &SynthesisLayer::setSynthesisListView); } },
        { "SwapLayer", [](engine::Node* p) { return rebuildOn(p, &SwapLayer::setSwapListView); } },
        { "SaleLayer", [](engine::Node* p) { return rebuildOn(p, &SaleLayer::setSaleListView); } },
        { "EvolutionLayer", [](engine::Node* p) { return rebuildOn(p, &EvolutionLayer::setEvolutionListView); } },
    };
    return table;
}

} // namespace

SortLayer* SortLayer::create(const std::string& caller)
{
    auto* layer = new SortLayer();
    if (!layer->init(caller)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SortLayer::~SortLayer() = default;

bool SortLayer::init(const std::string& caller)
{
    if (!Layer::init())
        return false;
    mCallerName = caller;
    Sound::playBGM("bgm_back");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // Claims every touch the buttons leave; one that ends outside them applies the choice.
    engine::Layer* catcher = engine::Layer::create();
    catcher->setContentSize(visible);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { setSortStatus(); };
    catcher->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
    addChild(catcher, 0, "touchCatcher");

    // Read before the buttons are made, since their brightness depends on them. 0 means no choice,
    // and then the whole group is bright.
    mSortAttribute = UD::loadInt("SortAttribute");
    mSortID = UD::loadInt("SortID");

    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    panel->setPosition(visible.width * 0.515f, visible.height * 0.165f);
    catcher->addChild(panel, 0, "panel");

    auto place = [panel](Button* button, const std::string& name, float x, float y, bool bright) {
        button->setAnchorPoint(Vec2(0.5f, 1));
        button->setPosition(Vec2(x, y));
        button->setBright(bright);
        panel->addChild(button, 0, name);
    };
    // The centres lie a fifth of the panel apart: button 1 at x 30, button 5 at x 270.
    for (int k = 1; k <= kAttributes; ++k) {
        Button* button = ArenaWidgets::button("btn_sort_cate" + std::to_string(k) + ".png", [this, k] {
            toggle(mAttributeButtons, k, mSortAttribute);
        });
        place(button, "attribute" + std::to_string(k), kPanelWidth * (0.1f + 0.2f * (k - 1)), kPanelHeight,
              mSortAttribute == 0 || mSortAttribute == k);
        // Pushed in order, so button k sits at index k - 1; toggle counts on this.
        mAttributeButtons.push_back(button);
    }
    for (int m = 1; m <= kSortKeys; ++m) {
        Button* button = ArenaWidgets::button("btn_sort_" + std::to_string(m) + ".png", [this, m] {
            toggle(mSortButtons, m, mSortID);
            // A chosen key applies at once and closes the popup. Switching the key off leaves it
            // open, and so does an attribute tap, so that both can be combined.
            if (mSortID != 0)
                setSortStatus();
        });
        // Two buttons a row, odd numbers on the left. Button 7 gives row 4, so its top is at 318 -
        // 53 * 4 = 106 and its centre at x 75.
        const int row = (m + 1) / 2;
        place(button, "sort" + std::to_string(m), kPanelWidth * (m % 2 == 1 ? 0.25f : 0.75f),
              kPanelHeight - kKeyRowStep * row, mSortID == 0 || mSortID == m);
        mSortButtons.push_back(button);
    }
    return true;
}

// Relies on brightness and value agreeing, as init sets them up. From 0, tapping 3 stores 3 and
// dims the rest; tapping 3 again stores 0 and lights them all; tapping 5 while 3 is chosen moves
// the light to 5.
void SortLayer::toggle(const std::vector<Button*>& group, int chosen, int32_t& value)
{
    // Must be read before the loop, which changes the brightness of the tapped button too.
    const bool wasBright = group[chosen - 1]->isBright();
    value = value != 0 && wasBright ? 0 : chosen;
    for (int i = 1; i <= static_cast<int>(group.size()); ++i) {
        Button* button = group[i - 1];
        button->setBright(i == chosen || (!button->isBright() && wasBright));
    }
}

// The order matters: the values are saved before the list is rebuilt, so the new list can use
// them, and the popup leaves its parent last, because the rebuild still needs getParent().
void SortLayer::setSortStatus()
{
    UD::saveInt("SortAttribute", mSortAttribute);
    UD::saveInt("SortID", mSortID);
    rebuildCallerList();
    removeFromParent();
}

// A caller word that is not in the table rebuilds nothing and logs nothing; only a known word with
// the wrong parent is logged.
void SortLayer::rebuildCallerList()
{
    for (const Caller& caller : callers()) {
        if (mCallerName != caller.word)
            continue;
        if (!caller.rebuild(getParent()))
            engine::log("SortLayer: the parent is no %s, no list rebuilt", caller.word);
        return;
    }
}
