/*
 * Places a web view as a strip 100 high, as wide as the visible area and starting at its origin,
 * above siblings with an order below 99.
 */
#include "Town/Common/AdManager.h"

#include "Town/Common/NativeUtility.h"

#include "engine/scene/Director.h"
#include "engine/ui/WebView.h"

void AdManager::showAdBanner()
{
}

void AdManager::showAdWebView(const std::string& url, engine::Node* parent)
{
    if (!parent)
        return;
    auto* director = engine::Director::getInstance();
    auto* view = engine::ui::WebView::create();
    view->setContentSize(engine::Size(director->getVisibleSize().width, 100));
    view->setAnchorPoint(engine::Vec2(0, 0));
    view->setPosition(director->getVisibleOrigin());
    // Set before loadURL so that it is in place for the first request. Returning false keeps the
    // view from following the address itself.
    view->setOnShouldStartLoading([](engine::ui::WebView*, const std::string& address) {
        kesh::NativeUtility::openUrl(address.c_str());
        return false;
    });
    view->loadURL(url);
    parent->addChild(view, 99);
}
