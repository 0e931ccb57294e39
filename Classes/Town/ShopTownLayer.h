#pragma once

#include "Town/StandInLayer.h"

#include <functional>

// The building shop; until it comes, its title, closed by a tap (which tells the close callback).
class ShopTownLayer : public StandInLayer {
public:
    static ShopTownLayer* create();
    ~ShopTownLayer() override;
    bool init() override;

    // Told the id of a building bought.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    void setCloseCallback(const std::function<void()>& callback) { mCloseCallback = callback; }

private:
    ShopTownLayer() = default;
    void onClose() override;

    std::function<void(int)> mCallback;
    std::function<void()> mCloseCallback;
};
