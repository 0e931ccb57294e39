#pragma once

#include "Town/StandInLayer.h"

#include <functional>

// The mixing screen; until it comes, its title, closed by a tap.
class MixLayer : public StandInLayer {
public:
    static MixLayer* create();
    ~MixLayer() override;
    bool init() override;

    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }

private:
    MixLayer() = default;
    std::function<void(int)> mCallback;
};
