/*
 * Finds direct children of a loaded layout by name and type, and swaps layout texts for outlined
 * TTF labels. The getters share one checked cast, so a child of the wrong type gives null just
 * like a missing name. After replaceLabel the old name belongs to a Label, so it is getLabel that
 * finds it, no longer getTextLabel.
 */
#include "Town/Common/CSUtils.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace {

constexpr const char* kFont = "font/LOGOG_UG.TTF";
const engine::Color4B kBrown(60, 27, 2, 255);

template <class T> T* child(engine::Node* node, const std::string& name)
{
    return node ? dynamic_cast<T*>(node->getChildByName(name)) : nullptr;
}

} // namespace

engine::ui::Text* CSUtils::getTextLabel(engine::Node* node, const std::string& name)
{
    return child<engine::ui::Text>(node, name);
}

engine::Label* CSUtils::getLabel(engine::Node* node, const std::string& name)
{
    return child<engine::Label>(node, name);
}

engine::Sprite* CSUtils::getSprite(engine::Node* node, const std::string& name)
{
    return child<engine::Sprite>(node, name);
}

engine::ui::Button* CSUtils::getButton(engine::Node* node, const std::string& name)
{
    return child<engine::ui::Button>(node, name);
}

engine::Label* CSUtils::replaceLabel(
    engine::Node* parent, engine::ui::Text* text, bool useColour, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (!parent || !text)
        return nullptr;
    auto* label = engine::Label::createWithTTF(text->getString(), kFont, text->getFontSize());
    label->setAnchorPoint(text->getAnchorPoint());
    label->setPosition(text->getPosition());
    const auto& box = text->getCustomSize();
    // The box keeps its width and gains 20 in height: a 200 by 40 text becomes a 200 by 60 label.
    label->setDimensions(box.width, box.height + 20);
    label->setAlignment(text->getTextHorizontalAlignment(), text->getTextVerticalAlignment());
    if (useColour) {
        label->enableOutline(engine::Color4B(r, g, b, a), 3);
    } else {
        label->enableOutline(kBrown, 3);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
    }
    label->setVisible(text->isVisible());
    // Copied first, since removing the text from its parent may free it along with its name.
    std::string name = text->getName();
    text->removeFromParentAndCleanup(true);
    parent->addChild(label);
    label->setName(name);
    return label;
}

engine::Label* CSUtils::replaceLabel(engine::Node* parent, const std::string& name, bool useColour)
{
    // With useColour false, these four values go unread.
    return replaceLabel(parent, getTextLabel(parent, name), useColour, kBrown.r, kBrown.g, kBrown.b, kBrown.a);
}

std::string CSUtils::numbered(const char* pattern, int k)
{
    // Names are cut at 63 characters to leave room for the closing zero.
    char name[64];
    std::snprintf(name, sizeof name, pattern, k);
    return name;
}
