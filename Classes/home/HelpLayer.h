#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine::ui {
class WebView;
}

// The help overlay of one page: dimmed screen, header, a framed web view of the page's
// address from "helpwebview", and a footer whose back button removes the overlay. The web view
// stays hidden until its page has loaded and 1.0 s more; a failed page leaves the frame empty.
class HelpLayer : public engine::Layer {
public:
    static HelpLayer* create(int page);
    ~HelpLayer() override;
    bool init(int page);
    using engine::Layer::init;

    // Column 2 of row page - 1 of "helpwebview".
    static std::string getHelpURL(int page);

    bool onWebViewShouldStartLoading(engine::ui::WebView* sender, const std::string& url);
    void onWebViewDidFinishLoading(engine::ui::WebView* sender, const std::string& url);
    void onWebViewDidFailLoading(engine::ui::WebView* sender, const std::string& url);

    int getPage() const { return mPage; }

    static constexpr int AD_Z = 108;

private:
    int mPage = 0;
};
