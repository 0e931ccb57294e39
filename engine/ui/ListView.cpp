#include "engine/ui/ListView.h"

#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"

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
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    mStencil = DrawNode::create();
    mClipper = ClippingNode::create(mStencil);
    addChild(mClipper);
    mInner = Node::create();
    mClipper->addChild(mInner);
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
    mInner->addChild(item);
    mItems.push_back(item);
    layOut();
}

void ListView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    if (mInner)
        layOut();
}

float ListView::getMaxScrollOffset() const
{
    return std::max(0.f, mInner->getContentSize().height - getContentSize().height);
}

void ListView::setScrollOffset(float offset)
{
    mOffset = std::clamp(offset, 0.f, getMaxScrollOffset());
    const Size& box = getContentSize();
    mInner->setPosition(0, box.height - mInner->getContentSize().height + mOffset);
}

void ListView::layOut()
{
    const Size& box = getContentSize();
    mStencil->clear();
    mStencil->drawSolidRect(Vec2::ZERO, Vec2(box.width, box.height), Color4F(1, 1, 1, 1));
    float total = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        total += mItems[i]->getContentSize().height * mItems[i]->getScaleY() + (i > 0 ? mMargin : 0);
    const float height = std::max(total, box.height);
    mInner->setContentSize(Size(box.width, height));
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
    setScrollOffset(mOffset);
}

void ListView::onTouchMoved(Touch* touch, Event* event)
{
    // Dragging up brings the items further down into view.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    setScrollOffset(mOffset + (now.y - before.y));
    Layout::onTouchMoved(touch, event);
}

} // namespace engine::ui
