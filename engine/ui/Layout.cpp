/*
 * Stretches one optional background picture over a widget box. Setting a picture and resizing the
 * box both end in fitBackground, so the two calls may come in either order. The picture is a child
 * like the others, and mBackground only points at it.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Sprite.h"

namespace engine::ui {

Layout* Layout::create()
{
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

bool Layout::init()
{
    if (!Widget::init())
        return false;
    // Boxes are placed by their lower-left corner, unlike other widgets.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType type)
{
    // The old picture leaves before the new one is made, so a failed load leaves the box without a
    // background.
    if (mBackground)
        removeChild(mBackground);
    mBackground = type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(fileName) : Sprite::create(fileName);
    mBackgroundFile = mBackground ? fileName : "";
    if (!mBackground)
        return;
    addChild(mBackground, -1);
    fitBackground();
}

void Layout::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    fitBackground();
}

void Layout::fitBackground()
{
    if (!mBackground)
        return;
    const Size picture = mBackground->getContentSize();
    const Size& box = getContentSize();
    // Skips the division for a picture without an area. A 200-wide box over a 50-wide picture
    // gives a scale of 4.
    if (picture.width > 0 && picture.height > 0) {
        mBackground->setScaleX(box.width / picture.width);
        mBackground->setScaleY(box.height / picture.height);
    }
    mBackground->setPosition(box.width / 2, box.height / 2);
}

} // namespace engine::ui
