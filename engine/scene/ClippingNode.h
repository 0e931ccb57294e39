#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where the stencil node draws (or, inverted, only where it does
// not). With an alpha threshold below 1, stencil pixels of lower alpha do not count.
// The stencil is retained and enters and exits with the clipping node, but is not a child.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return mStencil; }
    // 0..1; 1 (the default) lets every drawn stencil pixel count.
    void setAlphaThreshold(float threshold) { mAlphaThreshold = threshold; }
    float getAlphaThreshold() const { return mAlphaThreshold; }
    void setInverted(bool inverted) { mInverted = inverted; }
    bool isInverted() const { return mInverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    std::string getDescription() const override { return "ClippingNode"; }

protected:
    ClippingNode() = default;
    Node* mStencil = nullptr;
    float mAlphaThreshold = 1;
    bool mInverted = false;
};

} // namespace engine
