#pragma once

#include "Town/MixResultLayer.h"

#include "engine/base/Value.h"

// A mix made an item: its picture, name and description under a pulsing title.
class MixSuccessLayer : public MixResultLayer {
public:
    static MixSuccessLayer* create();
    ~MixSuccessLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void showItem(const engine::ValueMap& item);
    engine::Node* getFooter() const { return mFooter; }

private:
    MixSuccessLayer() = default;
    engine::Node* mFooter = nullptr; // child
};
