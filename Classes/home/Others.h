#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/ListView.h"

namespace engine {
class Ref;
class Scene;
} // namespace engine

// The other menu: seven rows that open the four shop tabs, the character book, the item book
// and help page 1 over it, under a currency header and above the footer with the banners.
class Others : public engine::Layer {
public:
    // A new scene named "Others" holding a new menu.
    static engine::Scene* createScene();
    static Others* create();
    ~Others() override;
    bool init() override;

    void setBG();
    void setHeader();
    void setList();
    void setFooter();
    // Opens the selected row's overlay when a selection ends.
    void callbackMenuListView(engine::Ref* sender, engine::ui::ListView::EventType eventType);

    static constexpr int OVERLAY_Z = 109;
    static constexpr int ROW_COUNT = 7;

private:
    Others() = default;
    // The overlay of row index, null for an index outside the menu.
    static engine::Node* createOverlay(long index);
};
