/*
 * Builds the terms popup out of a cover, a frame holding a hidden web view, and two buttons placed
 * on the layer itself. The web view asks the layer whether an address may load and reports the end
 * of a load, which leads to the view being shown. A tap on yes stores the consent, takes the layer
 * down and then moves the ResServer on.
 */
#include "AgreementLayer.h"

#include "Popup.h"
#include "ResServer.h"
#include "ServerConfig.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"

using namespace engine;

AgreementLayer* AgreementLayer::create(ResServer* server)
{
    auto* layer = new AgreementLayer();
    if (!layer->init(server)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AgreementLayer::init(ResServer* server)
{
    if (!Layer::init())
        return false;

    Popup::addCover(this);

    Sprite* frame = Popup::addFrame(this, "popup_kiyaku.png");
    const Size box = frame->getContentSize();

    auto* webView = ui::WebView::create();
    webView->setPosition(Vec2(box.width * 0.5f, box.height * 0.51f));
    webView->setContentSize(Size(500, 290));
    webView->setTextFont("font/LOGOG_UG.TTF", 18);
    webView->loadURL(getAgreementURL());
    webView->setScalesPageToFit(true);
    webView->setVisible(false);
    webView->setOnShouldStartLoading(
        [this](ui::WebView* sender, const std::string& url) { return onWebViewShouldStartLoading(sender, url); });
    webView->setOnDidFinishLoading(
        [this](ui::WebView* sender, const std::string& url) { onWebViewDidFinishLoading(sender, url); });
    webView->setOnDidFailLoading(
        [this](ui::WebView* sender, const std::string& url) { onWebViewDidFailLoading(sender, url); });
    frame->addChild(webView, 0, "webView");

    // The handler outlives init, so it holds the server weakly and skips gotoNext if the server is
    // gone by the time of the tap.
    WeakRef<ResServer> weakServer(server);
    auto* yes = ui::Button::create("btn_yes.png", "btn_yes.png");
    yes->setAnchorPoint(Vec2(0, 0.5f));
    yes->setPosition(Vec2(380, 370));
    yes->addTouchEventListener([this, weakServer](Ref*, ui::Widget::TouchEventType type) {
        // A touch reports several phases; acting on the end alone makes one tap count once.
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        UD::saveInt("AgreementYes", 1);
        // Removal can drop the last reference to the layer, and with it the button that owns this
        // handler and its weakServer. The extra reference must be taken before removeFromParent
        // and keeps them alive until the handler returns.
        RefPtr<AgreementLayer> keep(this);
        removeFromParent();
        if (ResServer* target = weakServer.get())
            target->gotoNext();
    });
    addChild(yes, 0, "btnYes");

    auto* no = ui::Button::create("btn_no.png", "btn_no.png");
    no->setAnchorPoint(Vec2(0, 0.5f));
    no->setPosition(Vec2(100, 370));
    no->addTouchEventListener([](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED)
            Sound::playSE("se_touch");
    });
    addChild(no, 0, "btnNo");
    return true;
}

std::string AgreementLayer::getAgreementURL()
{
    return ServerConfig::termsServer() + "/apps/brask_android/kiyaku.html";
}

bool AgreementLayer::onWebViewShouldStartLoading(ui::WebView*, const std::string& url)
{
    // Hosts are compared, not whole addresses, so each path on the terms host passes. An empty
    // configured host refuses everything; otherwise an address without a host would match it.
    const std::string allowed = ui::WebView::getUrlHost(ServerConfig::termsServer());
    if (!allowed.empty() && ui::WebView::getUrlHost(url) == allowed)
        return true;
    log("AgreementLayer: %s is not on the terms server", url.c_str());
    return false;
}

void AgreementLayer::onWebViewDidFinishLoading(ui::WebView* sender, const std::string&)
{
    // Once the view is shown, later page loads need no new delay.
    if (sender->isVisible())
        return;
    // The delayed step runs on the layer and must not assume that the view still exists one second
    // later.
    WeakRef<ui::WebView> view(sender);
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([view] {
        if (ui::WebView* shown = view.get())
            shown->setVisible(true);
    }),
        nullptr));
}

void AgreementLayer::onWebViewDidFailLoading(ui::WebView*, const std::string&)
{
}
