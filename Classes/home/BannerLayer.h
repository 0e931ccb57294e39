#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

// The strip of four banners above the home screen's tab bar and at the other menu's foot: two
// pages of two, turning every 15 s or by a swipe. They lead to the special stages, the gacha,
// the arena and the news help page; the news picture comes from the ad server.
class BannerLayer : public engine::Layer {
public:
    // position: where the middle of the pager's bottom edge stands in the parent.
    static BannerLayer* create(engine::Vec2 position);
    ~BannerLayer() override;
    bool init(engine::Vec2 position);
    using engine::Layer::init;

    // Turns to the next page, after the last back to the first.
    void updateBannerScroll(float dt);

    static constexpr int PAGE_VIEW_TAG = 107;
    static constexpr float HEIGHT = 100;
    static constexpr float TURN_SECONDS = 15.0f;

private:
    BannerLayer() = default;
};
