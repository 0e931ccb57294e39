#pragma once

#include "Town/MixResultLayer.h"

// A mix made nothing: the failure words bounce down into the middle.
class MixFailureLayer : public MixResultLayer {
public:
    static MixFailureLayer* create();
    ~MixFailureLayer() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

private:
    MixFailureLayer() = default;
};
