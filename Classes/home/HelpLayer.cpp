#include "home/HelpLayer.h"

#include "Common.h"
#include "Popup.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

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
    Popup::addCloseButton(frame, this);
    return true;
}
