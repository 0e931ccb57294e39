/*
 * Creates an autoreleased label aligned left and top, passing the layout's box to the label's
 * setup and also storing it for getCustomSize.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& customSize)
{
    auto* widget = new Text();
    if (!widget->initWithTTF(text, fontFile, fontSize, customSize, TextHAlignment::LEFT, TextVAlignment::TOP)) {
        delete widget;
        return nullptr;
    }
    widget->mCustomSize = customSize;
    widget->autorelease();
    return widget;
}

} // namespace engine::ui
