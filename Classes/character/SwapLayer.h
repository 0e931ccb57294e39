#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>

namespace engine {
class Node;
}

// The member swap screen. Replace mode (a member's id): a tapped candidate stands beside the
// member in the comparison frame and the swap button gives it the member's place and leader
// flag. Add mode (0): a tapped candidate takes the next party place at once. After a change
// the formation screen below is rebuilt and the swap screen goes.
class SwapLayer : public engine::Layer {
public:
    static SwapLayer* create(int memberId);
    ~SwapLayer() override;
    virtual bool init(int memberId);
    using engine::Layer::init;

    // One half of the comparison frame: the member (left) or the candidate (right,
    // "frameSwapLayerRight").
    void setFrameSwapLayer(bool left, int userCharaId);
    // Builds or rebuilds the candidate list "swaplistView"; the sort popup runs it again.
    void setSwapListView();
    // What a candidate cell's tap does.
    void chooseCandidate(int candidateId);

    int32_t mMemberID = 0;
    int32_t mCandidateID = 0;

    static constexpr int kMaxParty = 4;

private:
    void addHeader();
    void addFooter();
    void addToParty(int candidateId);
    void swapMember();
    // Replaces the formation screen beside this one by a fresh one and removes this screen.
    void rebuildFormation();
};
