#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
}

// The sort and filter popup of the character lists: five attribute and ten sort-key buttons
// over the list screen that opened it. Saves "SortAttribute" and "SortID", has the caller's
// list rebuilt and goes, when a key is chosen or a touch lands outside the buttons.
class SortLayer : public engine::Layer {
public:
    static SortLayer* create(const std::string& caller);
    ~SortLayer() override;
    bool init(const std::string& caller);
    using engine::Layer::init;

    // Saves the choice, runs the list builder of the parent the caller word names, removes
    // the popup.
    void setSortStatus();

    std::string mCallerName;
    int32_t mSortAttribute = 0;
    int32_t mSortID = 0;

private:
    // Touch on button `chosen` (1-based) of a group whose value is `value`.
    static void toggle(const std::vector<engine::ui::Button*>& group, int chosen, int32_t& value);
    void rebuildCallerList();

    std::vector<engine::ui::Button*> mAttributeButtons; // children of the panel
    std::vector<engine::ui::Button*> mSortButtons;
};
