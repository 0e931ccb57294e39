#pragma once

#include "sskit/AnimeData.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture2D;
} // namespace engine

namespace ss {

class ResourceManager;

// A node that plays one animation of a registered data file, drawing the current frame's
// picture through a child sprite. It advances in its own per-frame update at
// fps x step frames per second (the engine's time scale applies). The node's anchor is its
// centre; its content size is the animation's size.
class Player : public engine::Node {
public:
    using PlayEndCallback = std::function<void(Player*)>;

    // Null: the shared ResourceManager. The manager must outlive the player.
    static Player* create(ResourceManager* manager = nullptr);
    ~Player() override;

    // Chooses the data (the key addData returned). An unknown key is logged; playing then
    // gives a one-frame animation.
    void setData(const std::string& dataKey);
    const std::string& getDataKey() const { return mDataKey; }

    // Plays from startFrameNo; loop is the number of plays, 0 for endless. A name the data
    // lacks is logged and plays as one empty frame (so an end callback still comes).
    void play(const std::string& animeName, int loop = 0, int startFrameNo = 0);
    // Halts on the current frame. No end callback follows.
    void stop();
    bool isPlaying() const { return mPlaying; }

    // Speed factor: 1 plays at the file's fps, 2 twice as fast. Negative counts as 0.
    void setStep(float step) { mStep = step; }
    float getStep() const { return mStep; }

    // Frame shown, 0 .. getMaxFrame() - 1. After a finite play ends it stays on the last one.
    int getFrameNo() const;
    // Frames of the animation played (1 before any play).
    int getMaxFrame() const { return mAnime.frames; }
    // The name given to the last play(); "" before any.
    const std::string& getPlayAnimeName() const { return mPlayName; }
    int getLoop() const { return mLoop; }

    // Runs once on the game thread, in a frame after the one in which a finite play ended.
    // Not for a player that is gone or out of the running scene by then, nor for a play
    // that stop() or another play() replaced. The callback may replay or remove the player.
    void setPlayEndCallback(PlayEndCallback callback) { mPlayEndCallback = std::move(callback); }

    // Mirrors the pictures (the node's own scale is left alone).
    void setFlippedX(bool flipped);
    bool isFlippedX() const { return mFlippedX; }

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    std::string getDumpDetail() const override;

    // The child that shows the frames; for the renderer and tests.
    engine::Sprite* getFrameSprite() const { return mFrameSprite; }

protected:
    Player() = default;

private:
    void showFrame(int frame);
    void finish();

    ResourceManager* mManager = nullptr;
    engine::Sprite* mFrameSprite = nullptr; // owned as a child
    std::string mDataKey;
    std::string mPlayName;
    AnimeData mAnime;
    // One texture per picture of mAnime; null where the picture is missing.
    std::vector<engine::RefPtr<engine::Texture2D>> mTextures;
    int mShownPicture = -2;
    // Frames since the start of the current loop (the start frame included).
    double mPosition = 0;
    int mLoop = 0;
    int mLoopsDone = 0;
    float mStep = 1;
    bool mPlaying = false;
    bool mFlippedX = false;
    // Bumped by every play() and stop(), so a posted end callback knows it is stale.
    unsigned mPlayId = 0;
    PlayEndCallback mPlayEndCallback;
};

} // namespace ss
