/*
 * Puts up a half-dark screen with one centred, outlined label and takes it down at the first
 * touch. The title is kept apart from the label, so each setText writes title plus new text
 * instead of adding to the last one.
 */
#include "Town/StandInLayer.h"

#include "Town/Common/Audio.h"

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

bool StandInLayer::initWithTitle(const std::string& title)
{
    if (!TouchLayer::init())
        return false;
    mTitle = title;
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto size = director->getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 160)));
    mLabel = engine::Label::createWithTTF(
        title, "font/LOGOG_UG.TTF", 36, engine::Size(size.width - 80, 0), engine::TextHAlignment::CENTER);
    mLabel->enableOutline(engine::Color4B(60, 27, 2, 255), 3);
    mLabel->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(mLabel);
    return true;
}

void StandInLayer::setText(const std::string& text)
{
    mLabel->setString(mTitle + "\n" + text);
}

bool StandInLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    // onClose is open to subclasses and closeSelf drops the parent's hold, so this reference keeps
    // the layer alive to the return.
    engine::RefPtr<StandInLayer> keep(this);
    kesh::Audio::getInstance()->playTapEffect();
    onClose();
    closeSelf();
    return true;
}
