#include "battle/FightWidgets.h"

#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

const char* const kFont = "font/LOGOG_UG.TTF";
const Color4B kOutline(60, 27, 2, 255);

} // namespace

Label* FightWidgets::label(const std::string& text, float size, int outline, const Size& box, TextHAlignment align)
{
    Label* label = Label::createWithTTF(text, kFont, size, box, align,
                                        box.width > 0 ? TextVAlignment::CENTER : TextVAlignment::TOP);
    label->enableOutline(kOutline, outline);
    return label;
}

ui::Button* FightWidgets::button(const std::string& picture, const std::string& disabled,
                                 const std::function<void()>& onEnded)
{
    auto* button = ui::Button::create(picture, picture, disabled);
    button->addTouchEventListener([onEnded](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED)
            onEnded();
    });
    return button;
}
