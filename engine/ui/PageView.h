#pragma once

#include "engine/ui/UiScrollView.h"

#include <cstddef>
#include <vector>

namespace engine {
class DrawNode;
}

namespace engine::ui {

class Layout;

// Horizontal pages, each as wide as the view, shown and touched only inside the view. A drag
// that ends settles on the nearest page, or on the neighbour when the drag went far enough
// off the page it started on; a press on a page's button that turns into a drag is cancelled.
// An optional row of dots below the pages marks the current one.
class PageView : public UiScrollView {
public:
    // Share of the view's width a drag must cover to turn one page.
    static constexpr float SWIPE_SHARE = 0.2f;
    // Seconds a turn of one page takes.
    static constexpr float TURN_SECONDS = 0.3f;

    static PageView* create();
    bool init() override;
    ~PageView() override;

    // The view keeps a reference to the page; pages stand in the order added.
    void addPage(Layout* page);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const { return mPages; }
    std::size_t getPageCount() const { return mPages.size(); }

    // Turns to the page (clamped to the pages there are) over TURN_SECONDS; it counts as the
    // current page from this call on.
    void scrollToPage(std::size_t index);
    // -1 while there is no page.
    long getCurrentPageIndex() const { return mPages.empty() ? -1 : static_cast<long>(mCurrent); }

    void setIndicatorEnabled(bool enabled);
    bool getIndicatorEnabled() const { return mIndicatorEnabled; }
    // The middle of the row of dots, in the view's own coordinates.
    void setIndicatorPosition(const Vec2& position);
    const Vec2& getIndicatorPosition() const { return mIndicatorPosition; }
    // Distance between the centres of neighbouring dots.
    void setIndicatorSpaceBetweenIndexNodes(float space);
    float getIndicatorSpaceBetweenIndexNodes() const { return mIndicatorSpace; }
    void setIndicatorSelectedIndexColor(const Color3B& color);
    const Color3B& getIndicatorSelectedIndexColor() const { return mSelectedColor; }
    void setIndicatorIndexNodesColor(const Color3B& color);
    const Color3B& getIndicatorIndexNodesColor() const { return mDotColor; }
    // The dots, drawn above the pages; null until the indicator is enabled.
    DrawNode* getIndicator() const { return mIndicator; }

    void setContentSize(const Size& size) override;
    std::string getDescription() const override { return "PageView"; }

protected:
    PageView() = default;
    void onPressStarted(const Vec2& worldPoint) override;
    void onDragEnded() override;

private:
    void layOut();
    void drawIndicator();
    // Page whose left edge stands nearest the view's left edge.
    std::size_t nearestPage() const;

    std::vector<Layout*> mPages; // children of the inner container
    std::size_t mCurrent = 0;
    std::size_t mPressPage = 0;
    bool mIndicatorEnabled = false;
    DrawNode* mIndicator = nullptr; // child
    Vec2 mIndicatorPosition;
    float mIndicatorSpace = 20;
    Color3B mSelectedColor { 200, 200, 200 };
    Color3B mDotColor { 255, 255, 255 };
};

} // namespace engine::ui
