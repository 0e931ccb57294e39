/*
 * Builds the sprites, labels, buttons, message frames and layers used by the arena screens.
 * Missing pictures are logged and replaced by empty widgets, so callers can position and attach
 * the result without a null check.
 */
#include "arena/ArenaWidgets.h"

#include "Popup.h"
#include "Sound.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using engine::ui::Button;
using engine::ui::Widget;

engine::Sprite* ArenaWidgets::sprite(const std::string& picture)
{
    if (auto* loaded = engine::Sprite::create(picture))
        return loaded;
    engine::log("Arena: no picture %s", picture.c_str());
    return engine::Sprite::create();
}

engine::Label* ArenaWidgets::label(const std::string& text, float size)
{
    return Popup::makeLabel(text, size);
}

Button* ArenaWidgets::button(const std::string& picture, std::function<void()> onEnded)
{
    Button* button = Button::create(picture, picture);
    if (!button) {
        engine::log("Arena: no picture %s", picture.c_str());
        button = Button::create();
    }
    button->addTouchEventListener([onEnded](engine::Ref*, Widget::TouchEventType type) {
        // Other touch events are ignored, so a touch that is cancelled triggers neither sound nor
        // action.
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        // Calling an empty std::function would throw, so a button may be made without an action.
        if (onEnded)
            onEnded();
    });
    return button;
}

engine::Sprite* ArenaWidgets::messageFrame(engine::Node* popup, const std::string& title, const std::string& message)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* frame = sprite("popup.png");
    frame->setPosition(visible.width / 2, visible.height / 2);
    popup->addChild(frame, 0, "frame");
    const engine::Size size = frame->getContentSize();

    engine::Label* heading = label(title, 28);
    heading->setTextColor(engine::Color4B(255, 255, 0, 255));
    heading->setAnchorPoint(engine::Vec2(0, 0.5f));
    heading->setPosition(0.09f * size.width, 0.82f * size.height);
    frame->addChild(heading, 1, "titleText");

    engine::Label* body = label(message, 20);
    // Anchored at the top left, so longer messages grow downwards. In a frame 500 high the title
    // is centred at 410 and the message starts at 300.
    body->setAnchorPoint(engine::Vec2(0, 1));
    body->setPosition(heading->getPosition().x, 0.6f * size.height);
    frame->addChild(body, 1, "messageText");
    return frame;
}

engine::Layer* ArenaWidgets::freshLayer(engine::Node* parent, const std::string& name)
{
    // Removing the old layer first keeps the name unique on the parent. Pointers to the old layer
    // or its children must not be used after this call.
    if (auto* old = parent->getChildByName(name))
        parent->removeChild(old);
    engine::Layer* layer = engine::Layer::create();
    // Callers read the layer's content size as the screen size for their own placement.
    layer->setContentSize(engine::Director::getInstance()->getVisibleSize());
    parent->addChild(layer, 0, name);
    return layer;
}
