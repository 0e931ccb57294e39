#pragma once

#include "engine/ui/UiScrollView.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine::ui {

// A vertical list of widgets on a widget scroll view, first at the top, with a margin between them.
// Shown and touched only inside its own box; dragging scrolls it while the items reach past
// the box. A press on an item is its selection: START when it begins, END when it ends without
// having dragged the list.
class ListView : public UiScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    bool init() override;
    ~ListView() override;

    // In a vertical list TOP, BOTTOM and CENTER_VERTICAL centre the items across, as
    // CENTER_HORIZONTAL does.
    void setGravity(Gravity gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return mMargin; }

    // The list keeps a reference to the item.
    void pushBackCustomItem(Widget* item);
    // Safe from an item's own touch handler: the items live on to the end of the frame.
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return mItems; }
    Widget* getItem(std::size_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }

    void addEventListener(const ccListViewCallback& callback) { mListCallback = callback; }
    // The item of the last press that began on one, -1 when none.
    long getCurSelectedIndex() const { return mSelected; }

    // Points the list is scrolled down by: 0 shows the first item at the top.
    float getScrollOffset() const;
    void setScrollOffset(float offset);
    float getMaxScrollOffset() const;

    void setContentSize(const Size& size) override;
    std::string getDescription() const override { return "ListView"; }

protected:
    ListView() = default;
    void onPressStarted(const Vec2& worldPoint) override;
    void onPressEnded(const Vec2& worldPoint) override;

private:
    void layOut();
    long itemAt(const Vec2& worldPoint) const;
    void emitList(EventType type);

    std::vector<Widget*> mItems; // children of the inner container
    Gravity mGravity = Gravity::CENTER_HORIZONTAL;
    float mMargin = 0;
    long mSelected = -1;
    ccListViewCallback mListCallback;
};

} // namespace engine::ui
