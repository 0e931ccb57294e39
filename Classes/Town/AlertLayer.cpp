/*
 * Builds a message box from a layout file and fills it on demand. init loads the layout and swaps
 * in the message label, showAlert then finds that label by the same name, sets the text and binds
 * the close button, and a tap on the button runs the stored callback before the layer closes
 * itself.
 */
#include "Town/AlertLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/TownButtons.h"

#include "engine/scene/Label.h"
#include "engine/ui/LayoutReader.h"

AlertLayer* AlertLayer::create()
{
    auto* layer = new AlertLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AlertLayer::~AlertLayer() = default;

bool AlertLayer::init()
{
    if (!TouchLayer::init())
        return false;
    // A missing layout fails init, so create returns null instead of a box without a button.
    mLayout = engine::ui::LayoutReader::createNode("csb/AlertLayer.csb");
    if (!mLayout)
        return false;
    addChild(mLayout);
    if (auto* label = CSUtils::replaceLabel(mLayout, "MessageLabel", false))
        label->setLineHeight(42);
    return true;
}

void AlertLayer::showAlert(const std::string& text, const std::function<void()>& onClose)
{
    if (auto* label = CSUtils::getLabel(mLayout, "MessageLabel"))
        label->setString(text);
    TownButtons::bind(mLayout, "CloseButton", this, &AlertLayer::close);
    // An empty onClose leaves a callback from an earlier call in place.
    if (onClose)
        mOnClose = onClose;
}

void AlertLayer::close(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    if (mOnClose) {
        // Runs a copy, so that a callback which calls showAlert again can replace mOnClose without
        // destroying the function being executed.
        auto callback = mOnClose;
        callback();
    }
    closeSelf();
}
