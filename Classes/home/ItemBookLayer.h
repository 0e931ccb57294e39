#pragma once

#include "engine/scene/Layer.h"

// The item book: every item of "item_master" in a grid of four columns, the owned ones in
// colour, under a header counting them and a detail frame for one item with where it drops.
// It removes itself with its back button.
class ItemBookLayer : public engine::Layer {
public:
    // itemId 0 leaves the detail frame empty.
    static ItemBookLayer* create(int itemId);
    ~ItemBookLayer() override;
    bool init(int itemId);
    using engine::Layer::init;

    // Replaces the detail frame "frameItem" with one showing the item (empty for 0 or an id
    // outside the table).
    void setFrameItem(int itemId);

    static constexpr int OVERLAY_Z = 109;

private:
    ItemBookLayer() = default;
    void setHeader();
    void setGrid();
    void setFooter();
};
