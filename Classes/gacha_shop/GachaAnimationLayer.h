#pragma once

#include "engine/scene/Layer.h"

// The single-draw presentation of a drawn character (kind 1: the free draws). On the first run
// ("TutorialID" below 1) accepting makes the character the party leader, completes the first
// tutorial steps and goes home, and redrawing shows a new draw in its place; at any other
// time its end opens the gacha of its kind and stores nothing.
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
    bool mFirstRun = false;
    // The accept button stays disabled after its first press, even when the save failed.
    bool mAcceptTried = false;
};
