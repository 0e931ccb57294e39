#pragma once

#include "home/CurrencyHeader.h"

#include "engine/base/Types.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Button;
class ListView;
} // namespace ui
} // namespace engine

// The frame the character screens share: currency frames on the header with "+" into the
// shop, and the footer with its back button.
class CharaScreen {
public:
    CharaScreen() = delete;

    using Currency = CurrencyHeader::Currency;
    // "diamondBG" > "diamond" at 0.462 of the header or "coinBG" > "coin" at 0.77, with the
    // player's amount; its "+" opens the shop on the diamond (1) or coin (2) tab, added at
    // z-order 109 to the screen's parent.
    static engine::Sprite* addCurrency(engine::Sprite* header, Currency currency, engine::Node* screen);
    // The player's amounts again on the screen's "headerBG": a screen nested deeper than the
    // shared currency refresh looks sets its own after a spend.
    static void showCurrencies(engine::Node* screen);
    // The same on the headers of node, of each node above it and of their direct children:
    // every screen a spend deep in the overlays leaves standing.
    static void showCurrenciesAround(engine::Node* node);
    // A vertical list, items centred, bounce on, 8 apart, of the visible width and height x
    // the visible height, hung middle-top at (0.5, top) of the visible size on parent.
    static engine::ui::ListView* addList(engine::Node* parent, float height, float top);
    // "frame_footer.png" middle-bottom at (0.5 of the visible width, 100) on parent, named
    // name, and the back button "backButton" middle-left on it; back runs after "se_touch".
    static engine::ui::Button* addFooter(engine::Node* parent, std::function<void()> back,
                                         const std::string& name = "footer");
    // A button with no sound of its own, for steps that play theirs only once they go ahead:
    // onEnded runs on a release over it.
    static engine::ui::Button* quietButton(const std::string& picture, std::function<void()> onEnded);

    // After a screen went: by the running scene's name, without a transition, "Main" and
    // "MainSub" to a new home screen (unless arenaOnly), "Arena" to a new arena; any other
    // scene stays.
    static void leaveScene(bool arenaOnly = false);
    // A back button's way out: the screen goes, then leaveScene.
    static void close(engine::Node* screen, bool arenaOnly = false);

    // The footer ad slot (tag 120) off the running scene's main layer, when it is there.
    static void removeFooterAd();
    static constexpr int FOOTER_AD_TAG = 120;

    // The running scene's main layer (its child after the camera), or null.
    static engine::Node* mainLayer();

    // "btn_evolution.png" at on panel, named "evolutionButton", while the character can evolve
    // or has evolved; it reacts (open) only while it can, and stays bright either way. Its
    // "countText" shows the evolutions done, or text 119 when no more can come.
    static engine::ui::Button* addEvolutionButton(engine::Node* panel, const std::map<std::string, int>& evolution,
                                                  const engine::Vec2& at, std::function<void()> open);

    // An outlined label in the screens' font, anchored and placed on parent.
    static engine::Label* addLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Vec2& anchor, const engine::Vec2& at, const std::string& name);

    static constexpr int OVERLAY_Z = 109;
};
