#pragma once

#include "engine/ui/Layout.h"

#include <vector>

namespace engine {
class ClippingNode;
class DrawNode;
} // namespace engine

namespace engine::ui {

// A vertical list of widgets, first at the top, with a margin between them. Shown only inside
// its own box; dragging scrolls it while the items reach past the box.
class ListView : public Layout {
public:
    enum class Direction { VERTICAL };
    // In a vertical list TOP, BOTTOM and CENTER_VERTICAL centre the items across, as
    // CENTER_HORIZONTAL does.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;
    ~ListView() override;

    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    void setGravity(Gravity gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return mMargin; }
    // Kept for callers; the list stops at its ends.
    void setBounceEnabled(bool enabled) { mBounce = enabled; }
    bool isBounceEnabled() const { return mBounce; }

    // The list keeps a reference to the item.
    void pushBackCustomItem(Widget* item);
    const std::vector<Widget*>& getItems() const { return mItems; }
    Widget* getItem(std::size_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }
    Node* getInnerContainer() const { return mInner; }

    // Points the list is scrolled down by: 0 shows the first item at the top.
    float getScrollOffset() const { return mOffset; }
    void setScrollOffset(float offset);
    float getMaxScrollOffset() const;

    void setContentSize(const Size& size) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ListView"; }

protected:
    ListView() = default;
    bool clipsChildren() const override { return true; }

private:
    void layOut();

    ClippingNode* mClipper = nullptr; // child
    DrawNode* mStencil = nullptr;     // held by the clipper
    Node* mInner = nullptr;           // child of the clipper, holds the items
    std::vector<Widget*> mItems;      // children of mInner
    Direction mDirection = Direction::VERTICAL;
    Gravity mGravity = Gravity::CENTER_HORIZONTAL;
    float mMargin = 0;
    float mOffset = 0;
    bool mBounce = false;
};

} // namespace engine::ui
