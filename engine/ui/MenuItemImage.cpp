/*
 * Shows one of two pictures and runs a stored action. A Menu switches the pictures through
 * selected and unselected as the finger moves, then calls activate. Both pictures are made at init
 * and only change visibility afterwards.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine::ui {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback)
{
    auto* item = new MenuItemImage();
    if (!item->initWithImages(normal, selected, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normal, const std::string& selected, const Callback& callback)
{
    if (!Node::init())
        return false;
    mNormalName = normal;
    mCallback = callback;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mNormal = Sprite::create(normal);
    // With their lower-left corners at the item's origin, the pictures start where the content box
    // checked by contains starts.
    mNormal->setAnchorPoint(Vec2(0, 0));
    addChild(mNormal);
    setContentSize(mNormal->getContentSize());
    if (!selected.empty()) {
        mSelectedImage = Sprite::create(selected);
        mSelectedImage->setAnchorPoint(Vec2(0, 0));
        mSelectedImage->setVisible(false);
        addChild(mSelectedImage);
    }
    return true;
}

void MenuItemImage::selected()
{
    mSelected = true;
    // Without a selected picture the normal one stays shown and only the flag changes.
    if (mSelectedImage) {
        mSelectedImage->setVisible(true);
        mNormal->setVisible(false);
    }
}

void MenuItemImage::unselected()
{
    mSelected = false;
    mNormal->setVisible(true);
    if (mSelectedImage)
        mSelectedImage->setVisible(false);
}

void MenuItemImage::activate()
{
    if (!mEnabled || !mCallback)
        return;
    // The action may remove this item, so the item is held and a copy of the function is called.
    RefPtr<MenuItemImage> keep(this);
    auto callback = mCallback;
    callback(this);
}

bool MenuItemImage::contains(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    const auto& size = getContentSize();
    // The edges count as inside: on an item of 100 by 40 the point (100, 40) is a hit and (101,
    // 40) is not.
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

} // namespace engine::ui
