#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The gacha screen on one of its thirteen kinds (gacha_shop/rules/GachaKind.h): the header with
// the kind's title and balance, the carousel of featured characters, the draw button and the
// footer with the way home, the tabs to the other kinds and the help page. A draw stores and
// charges first and then shows its presentation above the screen.
class Gacha : public engine::Layer {
public:
    static constexpr int CAROUSEL_TAG = 107;
    static constexpr int OVERLAY_Z = 109;
    static constexpr float CAROUSEL_SECONDS = 3.0f;

    // A new scene (not named) holding the gacha on kind.
    static engine::Scene* createScene(int kind);
    static Gacha* create(int kind);
    virtual bool init(int kind);
    using engine::Layer::init;

    int getKind() const { return mKind; }

    void setBG();
    void setHeader();
    void setCharaIntroduction();
    void setGachaButton();
    void setFooter();
    // The carousel timer: the next page, from the last back to the first.
    void updateCharaIntroduction(float elapsed);
    // The draws of the draw button: stored and charged, then presented. A draw that cannot be
    // made or stored leaves the screen as it was.
    void playGacha();
    void play11Gacha();

private:
    Gacha() = default;
    int mKind = 1;
};
