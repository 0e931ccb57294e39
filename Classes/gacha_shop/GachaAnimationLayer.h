#pragma once

#include "engine/scene/Layer.h"

namespace ss {
class Player;
}

// The single-draw presentation: the start animation, the ball that tells the rarity, its
// opening, the reveal of the character and, at the next touch, its info panel. It only shows
// a draw already stored, except on the first run ("TutorialID" below 1): its end then asks
// whether to keep the character, and keeping it stores it as the party leader and goes home,
// while a redraw shows another free draw in its place.
class GachaAnimationLayer : public engine::Layer {
public:
    static constexpr int KIND_TUTORIAL = 1;
    // 0 start, 1 ball, 2 opening, 3 revealed, 4 panel shown, 5 finished.
    enum State { START = 0, BALL = 1, OPENING = 2, REVEALED = 3, PANEL = 4, FINISHED = 5 };

    static GachaAnimationLayer* create(int kind, int charaId, int level);
    virtual bool init(int kind, int charaId, int level);
    using engine::Layer::init;
    void update(float delta) override;

    void callbackGachaStartEnd();
    // player: the ball that ended, or null when a touch skipped it.
    void ssCallbackGachaBallEnd(ss::Player* player);
    void callbackGachaFinEnd();
    void ssCallbackCharaWinEnd(ss::Player* player);

    int getState() const { return mState; }
    int getKind() const { return mKind; }
    int getCharaID() const { return mCharaID; }
    int getCharaLevel() const { return mCharaLevel; }

private:
    GachaAnimationLayer() = default;
    void onTouchEnded();
    void showFirstRunPopup();
    void accept();
    void redraw();

    int mState = START;
    int mKind = 0;
    int mCharaID = 0;
    int mCharaLevel = 0;
    int mRarity = 0;
    // Set once the kept character is stored: the fade home is under way.
    bool mKept = false;
};
