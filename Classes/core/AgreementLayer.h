#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine::ui {
class WebView;
}

class ResServer;

// The terms of use in a web view inside a popup with a yes and a no button. Yes stores
// "AgreementYes" = 1, closes the popup and lets the start-up go on; no leaves it standing.
class AgreementLayer : public engine::Layer {
public:
    static AgreementLayer* create(ResServer* server);
    virtual bool init(ResServer* server);

    // The terms server's base address + "/apps/brask_android/kiyaku.html".
    static std::string getAgreementURL();

    // Only pages of the terms server load: the view shows nothing from elsewhere.
    bool onWebViewShouldStartLoading(engine::ui::WebView* sender, const std::string& url);
    // Shows the web view 1.0 s after the first finished load.
    void onWebViewDidFinishLoading(engine::ui::WebView* sender, const std::string& url);
    void onWebViewDidFailLoading(engine::ui::WebView* sender, const std::string& url);

protected:
    AgreementLayer() = default;
};
