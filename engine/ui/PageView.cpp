/*
 * Lays pages side by side in a scrolling container and shows one by moving the container left by
 * whole box widths. layOut places everything and jumps to mCurrent, while scrollToPage slides
 * there. A press notes its page in mPressPage, and the end of a drag picks the page to slide to.
 * The dots are redrawn whenever the page, the layout or their style changes.
 */
#include "engine/ui/PageView.h"

#include "engine/scene/DrawNode.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kDotRadius = 5;

Color4F toColor4F(const Color3B& color)
{
    return Color4F(color.r / 255.f, color.g / 255.f, color.b / 255.f, 1);
}

} // namespace

PageView* PageView::create()
{
    auto* view = new PageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool PageView::init()
{
    if (!UiScrollView::init())
        return false;
    setDirection(Direction::HORIZONTAL);
    return true;
}

PageView::~PageView() = default;

void PageView::addPage(Layout* page)
{
    if (!page)
        return;
    getInnerContainer()->addChild(page);
    mPages.push_back(page);
    layOut();
}

void PageView::removeAllPages()
{
    for (Layout* page : mPages)
        getInnerContainer()->removeChild(page);
    mPages.clear();
    mCurrent = 0;
    layOut();
}

void PageView::setContentSize(const Size& size)
{
    UiScrollView::setContentSize(size);
    if (getInnerContainer())
        layOut();
}

void PageView::layOut()
{
    const Size& box = getContentSize();
    // Pages are one box width apart whatever their own size. In a box 300 wide, three pages give a
    // container of 900, the last page starts at 600, and showing it puts the container at -600.
    setInnerContainerSize(Size(box.width * static_cast<float>(mPages.size()), box.height));
    for (std::size_t i = 0; i < mPages.size(); ++i) {
        Layout* page = mPages[i];
        const Vec2& anchor = page->getAnchorPoint();
        const Size size(
            page->getContentSize().width * page->getScaleX(), page->getContentSize().height * page->getScaleY());
        page->setPosition(box.width * static_cast<float>(i) + anchor.x * size.width, anchor.y * size.height);
    }
    // The empty case is separate because size() - 1 would wrap round to a huge index.
    mCurrent = std::min(mCurrent, mPages.empty() ? 0 : mPages.size() - 1);
    setInnerContainerPosition(Vec2(-box.width * static_cast<float>(mCurrent), 0));
    drawIndicator();
}

void PageView::scrollToPage(std::size_t index)
{
    if (mPages.empty())
        return;
    // Set before the slide ends, so the dots show the target page at once. An index past the end
    // means the last page.
    mCurrent = std::min(index, mPages.size() - 1);
    scrollContainerTo(Vec2(-getContentSize().width * static_cast<float>(mCurrent), 0), TURN_SECONDS);
    drawIndicator();
}

std::size_t PageView::nearestPage() const
{
    const float width = getContentSize().width;
    if (mPages.empty() || width <= 0)
        return 0;
    const float at = std::round(-getInnerContainerPosition().x / width);
    // Negative values are raised to 0 before the cast, which is undefined for them. In a box 300
    // wide, a container at -440 gives page 1 and one at -460 gives page 2.
    return std::min(static_cast<std::size_t>(std::max(0.f, at)), mPages.size() - 1);
}

void PageView::onPressStarted(const Vec2&)
{
    mPressPage = mCurrent;
}

void PageView::onDragEnded()
{
    if (mPages.empty())
        return;
    std::size_t target = nearestPage();
    // A short swipe still turns the page it started on.
    const float moved = -getInnerContainerPosition().x - getContentSize().width * static_cast<float>(mPressPage);
    // Rounding alone turns a page only after about half its width. From page 1 in a box 300 wide,
    // a container at -380 is still nearest to page 1 but has moved 80, which turns to page 2 if it
    // reaches SWIPE_SHARE of the width. The first and last pages have no neighbour beyond them and
    // stay.
    if (target == mPressPage && std::fabs(moved) >= getContentSize().width * SWIPE_SHARE) {
        if (moved > 0 && target + 1 < mPages.size())
            ++target;
        else if (moved < 0 && target > 0)
            --target;
    }
    // Also needed when the page stays the same, to slide the dragged container back into place.
    scrollToPage(target);
}

void PageView::setIndicatorEnabled(bool enabled)
{
    mIndicatorEnabled = enabled;
    // Made when first enabled and only hidden later, so it is added once.
    if (enabled && !mIndicator) {
        mIndicator = DrawNode::create();
        // Above the clipped pages.
        addChild(mIndicator, 1);
    }
    if (mIndicator)
        mIndicator->setVisible(enabled);
    drawIndicator();
}

void PageView::setIndicatorPosition(const Vec2& position)
{
    mIndicatorPosition = position;
    drawIndicator();
}

void PageView::setIndicatorSpaceBetweenIndexNodes(float space)
{
    mIndicatorSpace = space;
    drawIndicator();
}

void PageView::setIndicatorSelectedIndexColor(const Color3B& color)
{
    mSelectedColor = color;
    drawIndicator();
}

void PageView::setIndicatorIndexNodesColor(const Color3B& color)
{
    mDotColor = color;
    drawIndicator();
}

void PageView::drawIndicator()
{
    if (!mIndicator)
        return;
    mIndicator->clear();
    // Must come before the next line, where size() - 1 would wrap for no pages.
    if (mPages.empty())
        return;
    // Centres the row on the indicator's position: at x 150 with a spacing of 20, three dots fall
    // at 130, 150 and 170.
    const float first = mIndicatorPosition.x - mIndicatorSpace * static_cast<float>(mPages.size() - 1) / 2;
    for (std::size_t i = 0; i < mPages.size(); ++i) {
        const Color3B& color = i == mCurrent ? mSelectedColor : mDotColor;
        mIndicator->drawDot(
            Vec2(first + mIndicatorSpace * static_cast<float>(i), mIndicatorPosition.y), kDotRadius, toColor4F(color));
    }
}

} // namespace engine::ui
