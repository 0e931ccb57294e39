#pragma once

#include "Town/StandInLayer.h"

#include <functional>

// The item list; until it comes, its title, closed by a tap.
class ItemLayer : public StandInLayer {
public:
    static ItemLayer* create();
    ~ItemLayer() override;
    bool init() override;

    void setCallback(const std::function<void()>& callback) { mCallback = callback; }

private:
    ItemLayer() = default;
    std::function<void()> mCallback;
};
