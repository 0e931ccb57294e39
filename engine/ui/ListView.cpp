/*
 * Stacks widgets from top to bottom in a scrolling container and reports presses on them. Changes
 * made through the list to its items, margin, gravity or box run layOut, which places each item
 * afresh. Scroll offsets count down from the top, while the container's position counts up from
 * its lowest place, so getScrollOffset and setScrollOffset convert between them. A press stores
 * the index in mSelected, and its end reports that same index.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine::ui {

ListView* ListView::create()
{
    auto* list = new ListView();
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool ListView::init()
{
    if (!UiScrollView::init())
        return false;
    setDirection(Direction::VERTICAL);
    layOut();
    return true;
}

ListView::~ListView() = default;

void ListView::setGravity(Gravity gravity)
{
    mGravity = gravity;
    layOut();
}

void ListView::setItemsMargin(float margin)
{
    mMargin = margin;
    layOut();
}

void ListView::pushBackCustomItem(Widget* item)
{
    if (!item)
        return;
    getInnerContainer()->addChild(item);
    mItems.push_back(item);
    layOut();
}

void ListView::removeAllItems()
{
    for (Widget* item : mItems) {
        // A handler of the item may still be running.
        item->retain();
        // The extra reference is given back at the end of the frame, so removeFromParent can't
        // destroy the item at once.
        item->autorelease();
        item->removeFromParent();
    }
    mItems.clear();
    mSelected = -1;
    layOut();
}

void ListView::setContentSize(const Size& size)
{
    UiScrollView::setContentSize(size);
    // A resize may come before there is an inner container, and layOut needs one.
    if (getInnerContainer())
        layOut();
}

float ListView::getMaxScrollOffset() const
{
    return std::max(0.f, getInnerContainerSize().height - getContentSize().height);
}

float ListView::getScrollOffset() const
{
    // The container's lowest place shows its top: that is offset 0.
    return getInnerContainerPosition().y + getMaxScrollOffset();
}

void ListView::setScrollOffset(float offset)
{
    // With a container 500 high in a box of 200 the largest offset is 300. Offset 0 puts the
    // container at y -300 and offset 300 puts it at 0.
    setInnerContainerPosition(Vec2(0, std::clamp(offset, 0.f, getMaxScrollOffset()) - getMaxScrollOffset()));
}

void ListView::layOut()
{
    const Size& box = getContentSize();
    // Read before the container is resized, because the offset depends on its height. Restoring it
    // at the end keeps the list equally far down when an item is added.
    const float offset = getScrollOffset();
    float total = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        total += mItems[i]->getContentSize().height * mItems[i]->getScaleY() + (i > 0 ? mMargin : 0);
    // Never lower than the box, so a short list starts at the top. Two items of 40 with a margin
    // of 10 total 90; in a box of 100 their lower edges lie at 60 and 10.
    const float height = std::max(total, box.height);
    setInnerContainerSize(Size(box.width, height));
    float top = height;
    for (Widget* item : mItems) {
        const Size size(item->getContentSize().width * item->getScaleX(),
                        item->getContentSize().height * item->getScaleY());
        float left = mGravity == Gravity::LEFT ? 0
            : mGravity == Gravity::RIGHT       ? box.width - size.width
                                               : (box.width - size.width) / 2;
        const Vec2& anchor = item->getAnchorPoint();
        item->setPosition(left + anchor.x * size.width, top - size.height + anchor.y * size.height);
        top -= size.height + mMargin;
    }
    setScrollOffset(offset);
}

long ListView::itemAt(const Vec2& worldPoint) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const Size& size = mItems[i]->getContentSize();
        // The point is converted to the item's own space, so the unscaled size is the right one to
        // test against. A point in a margin gives -1.
        if (Rect(0, 0, size.width, size.height).containsPoint(mItems[i]->convertToNodeSpace(worldPoint)))
            return static_cast<long>(i);
    }
    return -1;
}

void ListView::emitList(EventType type)
{
    // The callback may drop the list or set another callback, so the list is held and a copy is
    // called.
    RefPtr<ListView> keep(this);
    if (mListCallback) {
        auto callback = mListCallback;
        callback(this, type);
    }
}

void ListView::onPressStarted(const Vec2& worldPoint)
{
    mSelected = itemAt(worldPoint);
    if (mSelected >= 0)
        emitList(EventType::ON_SELECTED_ITEM_START);
}

void ListView::onPressEnded(const Vec2&)
{
    // The index isn't looked up again: the end belongs to the item the press began on. If
    // removeAllItems ran in between, it is -1 and nothing is reported.
    if (mSelected >= 0)
        emitList(EventType::ON_SELECTED_ITEM_END);
}

} // namespace engine::ui
