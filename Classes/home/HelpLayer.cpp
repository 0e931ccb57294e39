/*
 * Builds the whole overlay in init, then leaves the rest to callbacks from the web view and the
 * back button. The page number becomes an address through getHelpURL, and loading starts only
 * after the three load callbacks are attached. A finished load schedules the reveal, and a failed
 * one removes the view. The delayed reveal and the back button reach their node through a WeakRef,
 * so they do nothing to a node that is already gone.
 */
#include "home/HelpLayer.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "arena/ArenaWidgets.h"
#include "home/Main.h"
#include "home/WebViewADLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"

using engine::Director;
using engine::Size;
using engine::Vec2;
using engine::ui::WebView;

namespace {

constexpr int kAddress = 2; // "helpwebview"

bool isWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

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

HelpLayer::~HelpLayer() = default;

// Pages count from 1, so page 14 reads row 13.
std::string HelpLayer::getHelpURL(int page)
{
    return Common::cell(Common::getInstance()->getCSV("helpwebview"), page - 1, kAddress);
}

bool HelpLayer::init(int page)
{
    if (!Layer::init())
        return false;
    mPage = page;
    const Size visible = Director::getInstance()->getVisibleSize();
    Popup::addCover(this, 128);

    ScreenHeader::add(this, Common::getInstance()->getText(56));

    engine::Sprite* frame = ArenaWidgets::sprite("frame_webview.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.555f);
    addChild(frame, 0, "frame");
    const Size fs = frame->getContentSize();
    WebView* view = WebView::create();
    view->setContentSize(Size(560, 745));
    // As a child of the frame, the view is placed in the frame's own coordinates, hence fs rather
    // than the visible size.
    view->setPosition(Vec2(fs.width * 0.5f, fs.height * 0.476f));
    view->setScalesPageToFit(true);
    // Pages are shown as their text, in the game's font.
    view->setTextFont("font/LOGOG_UG.TTF", 24);
    view->setTextColor(engine::Color4B(0, 0, 0, 255));
    view->setVisible(false);
    frame->addChild(view, 0, "webView");
    // The callbacks are set before loadURL so that no event of this load can be missed.
    view->setOnShouldStartLoading([this](WebView* sender, const std::string& url) {
        return onWebViewShouldStartLoading(sender, url);
    });
    view->setOnDidFinishLoading([this](WebView* sender, const std::string& url) { onWebViewDidFinishLoading(sender, url); });
    view->setOnDidFailLoading([this](WebView* sender, const std::string& url) { onWebViewDidFailLoading(sender, url); });
    const std::string url = getHelpURL(page);
    // Only pages of the web: a table address of another kind is never opened.
    if (isWebAddress(url)) {
        view->loadURL(url);
    } else {
        engine::log("HelpLayer: page %d has no web address: %s", page, url.c_str());
        // Nothing below uses view again, so it may be destroyed here.
        view->removeFromParent();
    }

    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    addChild(footer, 1, "footerBG");
    engine::WeakRef<HelpLayer> self(this);
    engine::ui::Button* back = ArenaWidgets::button("btn_back.png", [self] {
        // Under "MainSub" this layer is the shown screen, so the home scene replaces the whole
        // scene; elsewhere removal alone uncovers what lies beneath.
        if (HelpLayer* help = self.get())
            help->removeFromParent();
        engine::Scene* running = Director::getInstance()->getRunningScene();
        if (running && running->getName() == "MainSub")
            if (auto* home = Main::createScene())
                Director::getInstance()->replaceScene(home);
    });
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(0, footer->getContentSize().height * 0.5f));
    footer->addChild(back, 0, "backButton");

    // Asks for the scene on display while init runs, which need not be the one this layer is later
    // added to.
    engine::Scene* running = Director::getInstance()->getRunningScene();
    if (running && running->getName() == "Main")
        if (auto* ad = WebViewADLayer::create(Vec2(visible.width * 0.5f, 0)))
            addChild(ad, AD_Z, "adSlot");
    return true;
}

bool HelpLayer::onWebViewShouldStartLoading(WebView*, const std::string&)
{
    return true;
}

void HelpLayer::onWebViewDidFinishLoading(WebView* sender, const std::string&)
{
    // A visible view has had its reveal, so later loads, such as a followed link, schedule
    // nothing.
    if (!sender || sender->isVisible())
        return;
    // A failed load can remove the view during the delay; the weak reference then gives null and
    // the reveal is dropped.
    engine::WeakRef<WebView> view(sender);
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([view] {
        if (WebView* shown = view.get())
            shown->setVisible(true);
    })));
}

void HelpLayer::onWebViewDidFailLoading(WebView* sender, const std::string& url)
{
    engine::log("HelpLayer: page failed: %s", url.c_str());
    if (sender)
        sender->removeFromParent();
}
