#include "home/HelpLayer.h"

#include "Common.h"
#include "Popup.h"
#include "StandInScreen.h"

#include "engine/base/Ref.h"

namespace {

constexpr int kTitle = 1;
constexpr int kAddress = 2;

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
    Popup::addCover(this, 200);
    Common* common = Common::getInstance();
    Common::Table pages = common->getCSV("helpwebview");
    std::string title = Common::cell(pages, page - 1, kTitle) + "\n" + Common::cell(pages, page - 1, kAddress);
    engine::WeakRef<HelpLayer> self(this);
    StandInScreen::build(this, title, [self] {
        if (HelpLayer* help = self.get())
            help->removeFromParent();
    });
    return true;
}
