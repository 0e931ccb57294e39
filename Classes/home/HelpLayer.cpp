#include "home/HelpLayer.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Table "helpwebview": one row per page.
constexpr int kHelpTitle = 1;

} // namespace

HelpLayer* HelpLayer::create(int page)
{
    auto* layer = new HelpLayer();
    if (!layer->init(page)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HelpLayer::init(int page)
{
    if (!Layer::init())
        return false;
    mPage = page;
    Popup::addCover(this);
    Sprite* frame = Popup::addFrame(this, "popup.png");
    frame->setName("frame");
    const Size size = frame->getContentSize();
    std::string title = Common::cell(Common::getInstance()->getCSV("helpwebview"), page - 1, kHelpTitle);
    auto* label = Popup::makeLabel(title, 30);
    label->setPosition(size.width / 2, size.height * 0.6f);
    frame->addChild(label, 0, "title");
    auto* close = ui::Button::create("btn_popupclose.png");
    close->setPosition(Vec2(size.width - 40, size.height - 40));
    close->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        removeFromParent();
    });
    frame->addChild(close, 1, "close");
    return true;
}
