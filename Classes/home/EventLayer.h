#pragma once

#include "engine/scene/Layer.h"

#include <map>
#include <string>

namespace ss {
class Player;
}
namespace engine {
class Label;
class Sprite;
} // namespace engine

// The home events, checked once when the layer is made: the store-review prompt on every
// third launch until it was answered, and the one-time campaign (10 diamonds, five boxes of
// which the middle one holds 20 more, then a free draw). Without either it stays empty.
class EventLayer : public engine::Layer {
public:
    static EventLayer* create();
    ~EventLayer() override;
    bool init() override;

    void checkReviewEvent();
    void setReviewPopup();
    void checkMemoryEvent();
    void setMemoryPopup();
    // The opened box has finished playing: the free draw follows 1.5 s later.
    void ssCallbackDropBoxOpenEnd(ss::Player* player);

    // Draws a character by weight from "first_gacha": "charaID" and "charaLevel". Stores
    // nothing. Both are 0 (logged) when the table has no rows or no positive weight total.
    static std::map<std::string, int> playGacha();

    static constexpr int WINNING_BOX = 3;
    static constexpr int HIT_AREA_TAG_OFFSET = 10;
    static constexpr int BOX_COUNT = 5;

private:
    EventLayer() = default;
    // The dimming cover and the popup frame with its title and message labels.
    engine::Sprite* addPopup(const std::string& title, const std::string& message);
    void claimCampaign(engine::Sprite* frame);
    void showBoxes(engine::Sprite* frame);
    bool openBox(engine::Node* hitArea);
    void startFreeDraw();
    // Keeps the free draw's character outside the party, as a draw of the gacha would.
    static bool storeFreeCharacter(int charaId, int level);

    int mTrace = 0;
};
