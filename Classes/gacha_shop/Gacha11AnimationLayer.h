#pragma once

#include "engine/scene/Layer.h"

#include <vector>

namespace ss {
class Player;
}

// The first half of the eleven-draw presentation: the start animation, then eleven balls in
// rows of 4, 3 and 4, each telling one drawn character's rarity. The end of the first ball, or
// a touch, hands over to Gacha11AnimationResultLayer in its place.
class Gacha11AnimationLayer : public engine::Layer {
public:
    enum State { START = 0, BALLS = 1 };
    static constexpr int MAX_BALLS = 11;

    static Gacha11AnimationLayer* create(int kind, std::vector<int> charaIds, std::vector<int> levels);
    virtual bool init(int kind, std::vector<int> charaIds, std::vector<int> levels);
    using engine::Layer::init;
    void update(float delta) override;

    void callbackGachaStartEnd();
    void ssCallbackGachaBallEnd(ss::Player* player);

    int getState() const { return mState; }
    const std::vector<int>& getRarities() const { return mRarities; }

private:
    Gacha11AnimationLayer() = default;
    void onTouchEnded();

    int mState = START;
    int mKind = 0;
    std::vector<int> mCharaIDs;
    std::vector<int> mCharaLevels;
    std::vector<int> mRarities;
    bool mHandedOver = false;
};
