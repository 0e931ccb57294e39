#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

class MenuItemImage;

// Holds MenuItemImage children and runs the one a tap begins and ends on. It claims and
// swallows only touches that begin on a shown, enabled item; its listener is heard while the
// menu is on the running scene.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItemImage* item);
    ~Menu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    std::string getDescription() const override { return "Menu"; }

private:
    Menu() = default;
    MenuItemImage* itemAt(const Vec2& worldPoint) const;

    EventListenerTouchOneByOne* mListener = nullptr; // retained
    MenuItemImage* mSelected = nullptr; // a child while the touch lasts
};

} // namespace engine::ui
