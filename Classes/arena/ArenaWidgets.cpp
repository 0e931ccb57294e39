#include "arena/ArenaWidgets.h"

#include "Popup.h"
#include "Sound.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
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
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        if (onEnded)
            onEnded();
    });
    return button;
}
