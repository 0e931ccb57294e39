#pragma once

#include "engine/scene/Layer.h"

// The single-draw presentation of a drawn character. Kind 1 is the tutorial draw: accepting
// makes the character the party leader, completes the first tutorial steps and goes home;
// redrawing draws again and shows the new character in its place.
class GachaAnimationLayer : public engine::Layer {
public:
    static constexpr int KIND_TUTORIAL = 1;

    static GachaAnimationLayer* create(int kind, int charaID, int charaLevel);
    bool init(int kind, int charaID, int charaLevel);

    int getCharaID() const { return mCharaID; }
    int getCharaLevel() const { return mCharaLevel; }

private:
    GachaAnimationLayer() = default;
    void setPresentation();
    void accept();
    void redraw();
    // Adds the character's row as leader in slot 1, then the skills it has at its level.
    bool insertLeader();

    int mKind = 0;
    int mCharaID = 0;
    int mCharaLevel = 0;
    bool mDone = false;
    // The accept button stays disabled after its first press, even when the save failed.
    bool mAcceptTried = false;
};
