/*
 * Supplies the parts a popup is put together from. A caller would add the cover first, then the
 * frame, then labels and the close button inside the frame, so that the frame lies above the
 * cover. Cover, frame and close button are attached to the node passed in, while a label is
 * returned unattached and the caller has to add it.
 */
#include "Popup.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include "Sound.h"

using namespace engine;

namespace {

const char* const kFont = "font/LOGOG_UG.TTF";
const Color4B kOutline(60, 27, 2, 255);

} // namespace

LayerColor* Popup::addCover(Node* parent, uint8_t opacity)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* cover = LayerColor::create(Color4B(0, 0, 0, opacity), visible.width, visible.height);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A touch must be claimed here before it can be swallowed, so this accepts every position
    // without a test.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    cover->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cover);
    parent->addChild(cover);
    return cover;
}

Sprite* Popup::addFrame(Node* parent, const std::string& picture)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* frame = Sprite::create(picture);
    frame->setPosition(visible.width / 2, visible.height / 2);
    parent->addChild(frame);
    return frame;
}

Label* Popup::makeLabel(const std::string& text, float size)
{
    Label* label = Label::createWithTTF(text, kFont, size);
    label->enableOutline(kOutline, 3);
    return label;
}

ui::Button* Popup::addCloseButton(Node* frame, Node* popup)
{
    auto* close = ui::Button::create("btn_popupclose.png");
    const Size size = frame->getContentSize();
    // Coordinates are the frame's own: in a frame of 600 by 800 the button sits at (560, 760).
    close->setPosition(Vec2(size.width - 40, size.height - 40));
    // The popup is held as a plain pointer, so it must live as long as the button can be pressed.
    // Passing a popup that contains the frame ensures this.
    close->addTouchEventListener([popup](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        // This has to stay the last step: removal may destroy the popup together with the button
        // that owns this handler.
        popup->removeFromParent();
    });
    frame->addChild(close, 1, "close");
    return close;
}
