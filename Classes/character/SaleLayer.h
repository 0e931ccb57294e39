#pragma once

#include "engine/scene/Layer.h"

#include <map>

// The sale screen: the characters outside the party in the grid "SalelistView", each tap
// picking or dropping one, the info bar with the count and the coins they bring, and the sell
// button that turns the picked ones into coins.
class SaleLayer : public engine::Layer {
public:
    static SaleLayer* create();
    bool init() override;

    // Builds the grid anew; every marker starts hidden.
    void setSaleListView();

    static constexpr int OVERLAY_Z = 109;

private:
    SaleLayer() = default;
    void toggle(engine::Node* marker, int userCharaId, int price);
    void showInfo();
    void sell();
    void back();

    // Picked user_character ids and their prices in coins.
    std::map<int, int> mSelectedCharas;
};
