/*
 * Implements a text field whose editing state is one shared pointer, gEditing, so one box at a
 * time takes input. A touch that ends inside an enabled box opens it, insertText and
 * deleteBackward then change the text, and closeKeyboard or pressReturn ends the editing. The
 * delegate is told of these steps and may remove the box, so the methods hold a reference around
 * those calls.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

namespace {

// Not a counted reference: the box clears it when it stops editing or leaves the stage.
EditBox* gEditing = nullptr;

} // namespace

EditBox* EditBox::create(const Size& size, const std::string& normalPicture)
{
    auto* box = new EditBox();
    if (!box->initWithSizeAndBackground(size, normalPicture)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackground(const Size& size, const std::string& normalPicture)
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    mBackground = normalPicture.empty() ? nullptr : Sprite::create(normalPicture);
    if (mBackground) {
        // Stretched over the box, as a nine-patch background would be.
        const Size picture = mBackground->getContentSize();
        // Guards the division against a picture without a size. A box 200 wide over a picture 50
        // wide gets a horizontal scale of 4.
        if (picture.width > 0 && picture.height > 0) {
            mBackground->setScaleX(size.width / picture.width);
            mBackground->setScaleY(size.height / picture.height);
        }
        mBackground->setPosition(size.width / 2, size.height / 2);
        addChild(mBackground, -1);
    }
    mLabel = Label::create();
    mLabel->setAnchorPoint(Vec2(0, 0.5f));
    mLabel->setPosition(4, size.height / 2);
    addChild(mLabel);
    refreshLabel();
    return true;
}

EditBox::~EditBox()
{
    // gEditing holds no reference, so a destroyed box must not stay in it.
    if (gEditing == this)
        gEditing = nullptr;
}

void EditBox::setText(const std::string& text)
{
    // The delegate is not told here; typed changes go through setTextAndTell.
    mText = text;
    refreshLabel();
}

void EditBox::setFontName(const std::string& fontFile)
{
    mFontName = fontFile;
    refreshLabel();
}

void EditBox::setFontSize(int size)
{
    mFontSize = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color)
{
    mLabel->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void EditBox::refreshLabel()
{
    if (!mLabel)
        return;
    // Until a font name is set, the label keeps its own font and mFontSize is only stored.
    if (!mFontName.empty())
        mLabel->setTTFFont(mFontName, static_cast<float>(mFontSize));
    mLabel->setString(mText.empty() ? mPlaceHolder : mText);
}

void EditBox::openKeyboard()
{
    if (gEditing == this)
        return;
    // The other box ends first, so its delegate call comes before the begin call of this one.
    if (gEditing)
        gEditing->closeKeyboard();
    gEditing = this;
    RefPtr<EditBox> keep(this); // a delegate may remove the box
    if (mDelegate)
        mDelegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard()
{
    if (gEditing != this)
        return;
    // Cleared before the delegate is told, so a closeKeyboard called from there returns at once
    // instead of recursing.
    gEditing = nullptr;
    RefPtr<EditBox> keep(this);
    if (mDelegate)
        mDelegate->editBoxEditingDidEnd(this);
}

bool EditBox::isEditing() const
{
    return gEditing == this;
}

void EditBox::setTextAndTell(const std::string& text)
{
    setText(text);
    RefPtr<EditBox> keep(this);
    if (mDelegate)
        mDelegate->editBoxTextChanged(this, mText);
}

void EditBox::insertText(const std::string& text)
{
    if (!isEditing())
        return;
    if (mInputMode != InputMode::SINGLE_LINE) {
        setTextAndTell(mText + text);
        return;
    }
    // Given ab, a line break and cd, a single-line box takes ab, acts on the break as a return and
    // drops cd. Text that starts with a break only presses return.
    std::string::size_type lineEnd = text.find_first_of("\r\n");
    std::string line = text.substr(0, lineEnd);
    if (!line.empty())
        setTextAndTell(mText + line);
    // The delegate may have ended the editing when it was told of the new text.
    if (lineEnd != std::string::npos && isEditing())
        pressReturn();
}

void EditBox::deleteBackward()
{
    if (!isEditing() || mText.empty())
        return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a whole code point goes. For the
    // letter a followed by the three-byte euro sign, cut moves from 3 to 1 and the a remains.
    std::string::size_type cut = mText.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(mText[cut]) & 0xC0) == 0x80)
        --cut;
    setTextAndTell(mText.substr(0, cut));
}

void EditBox::pressReturn()
{
    if (gEditing != this)
        return;
    RefPtr<EditBox> keep(this);
    // The delegate hears of the end of editing before the return, and the reference above spans
    // both calls.
    closeKeyboard();
    if (mDelegate)
        mDelegate->editBoxReturn(this);
}

EditBox* EditBox::getEditing()
{
    return gEditing;
}

void EditBox::onExit()
{
    // Leaving the stage drops the keyboard quietly: the delegate may be leaving too.
    if (gEditing == this)
        gEditing = nullptr;
    Widget::onExit();
}

void EditBox::onTouchEnded(Touch* touch, Event* event)
{
    // Tested before the base handler runs, so nothing done there changes the answer; isEnabled is
    // asked afterwards and does see such changes.
    const bool inside = hitTest(touch->getLocation());
    RefPtr<EditBox> keep(this);
    Widget::onTouchEnded(touch, event);
    if (inside && isEnabled())
        openKeyboard();
}

} // namespace engine::ui
