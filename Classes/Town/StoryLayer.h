#pragma once

#include "Town/StandInLayer.h"

#include <functional>

// The story and missions list; until it comes, its title, closed by a tap.
class StoryLayer : public StandInLayer {
public:
    static StoryLayer* create();
    ~StoryLayer() override;
    bool init() override;

    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }

private:
    StoryLayer() = default;
    std::function<void(int)> mCallback;
};
