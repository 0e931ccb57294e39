#pragma once

#include "engine/scene/Layer.h"

#include <vector>

namespace ss {
class Player;
}

// The second half of the eleven-draw presentation: each drawn character in draw order, its
// ball's opening and then its reveal; a touch unfolds the info panel, the next moves on, and
// the one after the last character's panel opens the gacha of the same kind again.
class Gacha11AnimationResultLayer : public engine::Layer {
public:
    enum State { OPENING = 2, REVEALED = 3, PANEL = 4 };

    static Gacha11AnimationResultLayer* create(
        int kind, std::vector<int> charaIds, std::vector<int> levels, std::vector<int> rarities);
    virtual bool init(int kind, std::vector<int> charaIds, std::vector<int> levels, std::vector<int> rarities);
    using engine::Layer::init;
    void update(float delta) override;

    void setGachaFinLayer();
    void callbackGachaFinEnd();
    void ssCallbackCharaWinEnd(ss::Player* player);

    int getState() const { return mState; }
    int getIndex() const { return mIndex; }

private:
    Gacha11AnimationResultLayer() = default;
    void onTouchEnded();

    int mState = OPENING;
    int mKind = 0;
    std::vector<int> mCharaIDs;
    std::vector<int> mCharaLevels;
    std::vector<int> mRarities;
    int mIndex = 0;
};
