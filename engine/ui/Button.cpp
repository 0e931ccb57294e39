/*
 * Builds a button from three sprite children and an optional label, and picks which sprite is
 * visible. The load methods swap a sprite and then call layOut, which centres the children and
 * refreshes the look through onPressStateChanged. That method asks getShownPicture and isDarkened,
 * so the enabled, bright and highlighted flags decide the look together with which pictures were
 * given.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionTransform.h"

namespace engine::ui {

namespace {

constexpr float kZoomSeconds = 0.05f;
constexpr int kTitleZOrder = 1;
constexpr Color3B kDarkened { 110, 110, 110 };

} // namespace

Button* Button::create()
{
    return create("", "", "", TextureResType::LOCAL);
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    auto* button = new Button();
    if (!button->init(normal, pressed, disabled, type)) {
        delete button;
        return nullptr;
    }
    // Autorelease comes only after a successful init, so a failed button is deleted above and not
    // a second time by the pool.
    button->autorelease();
    return button;
}

bool Button::init()
{
    return init("", "", "", TextureResType::LOCAL);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type)
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    loadTextures(normal, pressed, disabled, type);
    return true;
}

Sprite* Button::replacePicture(Sprite* old, const std::string& name, TextureResType type)
{
    // The old sprite leaves the children here, so the caller must overwrite its pointer with the
    // returned one.
    if (old)
        removeChild(old, true);
    Sprite* sprite = name.empty()                     ? Sprite::create()
                     : type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                                      : Sprite::create(name);
    // A picture that cannot be made becomes an empty sprite, so callers use the result without a
    // null check.
    if (!sprite)
        sprite = Sprite::create();
    addChild(sprite, 0);
    return sprite;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    mNormalName = name;
    mNormal = replacePicture(mNormal, name, type);
    // layOut centres by the content size, so the new size has to be set first.
    setContentSize(mNormal->getContentSize());
    layOut();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    mPressed = replacePicture(mPressed, name, type);
    // An empty name still yields a sprite, so the pointer cannot tell whether a pressed picture
    // was given; this flag does. It must be set before layOut, which refreshes the look from it.
    mPressedLoaded = !name.empty();
    layOut();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    mDisabled = replacePicture(mDisabled, name, type);
    mDisabledLoaded = !name.empty();
    layOut();
}

void Button::layOut()
{
    const Vec2 centre(mContentSize.width / 2, mContentSize.height / 2);
    // During init the first load gets here before the other sprites exist, hence the null test
    // below.
    for (Node* picture : {static_cast<Node*>(mNormal), static_cast<Node*>(mPressed), static_cast<Node*>(mDisabled),
                          static_cast<Node*>(mTitle)}) {
        if (picture) {
            picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            picture->setPosition(centre);
        }
    }
    onPressStateChanged();
}

Button::Picture Button::getShownPicture() const
{
    // Disabled or dark outranks held down, so the pressed picture is not chosen in either state.
    if (!mEnabled || !mBright)
        return mDisabledLoaded ? Picture::DISABLED : Picture::NORMAL;
    if (mHighlighted && mPressedLoaded)
        return Picture::PRESSED;
    return Picture::NORMAL;
}

bool Button::isDarkened() const
{
    return !mBright && !mDisabledLoaded;
}

void Button::onPressStateChanged()
{
    const Picture shown = getShownPicture();
    if (mNormal) {
        mNormal->setVisible(shown == Picture::NORMAL);
        // Without a disabled picture a dark button is its normal picture darkened, so a
        // group of choices shows which one is taken.
        mNormal->setColor(isDarkened() ? kDarkened : Color3B::WHITE);
    }
    if (mPressed)
        mPressed->setVisible(shown == Picture::PRESSED);
    if (mDisabled)
        mDisabled->setVisible(shown == Picture::DISABLED);
    if (!mPressedActionEnabled)
        return;
    // Held down with the default zoom scale of 0.1 the target scale is 1.1, otherwise 1.
    const float scale = mHighlighted ? 1 + mZoomScale : 1.0f;
    // Both sprites are scaled, so the zoom carries on when the visible one changes.
    for (Sprite* picture : {mNormal, mPressed}) {
        if (!picture)
            continue;
        // A quick press and release would otherwise leave two ScaleTo actions pulling at one
        // sprite. This also ends any other action running on it.
        picture->stopAllActions();
        picture->runAction(ScaleTo::create(kZoomSeconds, scale));
    }
}

Label* Button::ensureTitle()
{
    if (!mTitle) {
        // Font, size and colour come from the members, so values stored before the title existed
        // take effect here.
        mTitle = Label::createWithTTF("", mTitleFont, mTitleFontSize);
        mTitle->setTextColor(Color4B(mTitleColor));
        addChild(mTitle, kTitleZOrder);
        layOut();
    }
    return mTitle;
}

void Button::setTitleText(const std::string& text)
{
    ensureTitle()->setString(text);
}

std::string Button::getTitleText() const
{
    return mTitle ? mTitle->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile)
{
    mTitleFont = fontFile;
    ensureTitle()->setTTFFont(mTitleFont, mTitleFontSize);
}

void Button::setTitleFontSize(float size)
{
    mTitleFontSize = size;
    // Unlike the font name and the colour, a size alone does not create the title; ensureTitle
    // uses the stored size later.
    if (mTitle)
        mTitle->setTTFFont(mTitleFont, mTitleFontSize);
}

void Button::setTitleColor(const Color3B& color)
{
    mTitleColor = color;
    ensureTitle()->setTextColor(Color4B(color));
}

} // namespace engine::ui
