#pragma once

#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class ClippingNode;
class DrawNode;
class HttpResponse;
class Label;
} // namespace engine

namespace engine::ui {

// A page from the web shown as its plain text: the page is fetched over HTTP, its tags are
// dropped and its text laid out in a Label inside the view's box (the content size), on a
// white ground, clipped to the box and scrolled by dragging. No browser engine behind it:
// no scripts, no pictures, no links to follow.
//
// All three loading callbacks run on the game thread. A load asked for with loadURL starts in
// the next frame, so callbacks set right after loadURL still hear it; a newer loadURL makes
// the answer of an older one go unheard.
class WebView : public Widget {
public:
    using ccWebViewCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartLoadingCallback = std::function<bool(WebView* sender, const std::string& url)>;

    static WebView* create();
    bool init() override;

    void loadURL(const std::string& url);
    // Kept for callers; the text always wraps to the box's width.
    void setScalesPageToFit(bool fit) { mScalesPageToFit = fit; }
    bool isScalesPageToFit() const { return mScalesPageToFit; }

    // Asked before every load; false stops the load (neither finish nor fail follows).
    void setOnShouldStartLoading(const ShouldStartLoadingCallback& callback) { mShouldStart = callback; }
    // A 2xx answer arrived and its text is shown.
    void setOnDidFinishLoading(const ccWebViewCallback& callback) { mDidFinish = callback; }
    // No answer, or a status other than 2xx; the previous text stays.
    void setOnDidFailLoading(const ccWebViewCallback& callback) { mDidFail = callback; }

    // Font of the page text, through the search paths; without one the text has no size.
    void setTextFont(const std::string& fontFile, float fontSize);
    void setTextColor(const Color4B& color);

    // The address of the latest load, "" before any.
    const std::string& getURL() const { return mURL; }
    bool isLoading() const { return mLoading; }
    // Plain text of the page shown.
    const std::string& getText() const;
    Label* getTextLabel() const { return mText; }
    // Points the text is scrolled up by: 0 at the top, at most the text's overflow.
    float getScrollOffset() const { return mScrollOffset; }
    void setScrollOffset(float offset);
    float getMaxScrollOffset() const;

    void setContentSize(const Size& size) override;

    void onTouchMoved(Touch* touch, Event* event) override;

    // The text of an HTML page: tags dropped, head, script and style left out, white space
    // collapsed, line breaks at <br> and around blocks (<p>, <div>, <h1>.., <li>, <tr>), the
    // common entities and numeric character references decoded (to UTF-8).
    static std::string htmlToText(const std::string& html);
    // Lower-case host of an http(s) address ("" when it has none), after any user part and
    // without the port: "http://a@Example.org:80/x" gives "example.org".
    static std::string getUrlHost(const std::string& url);

    std::string getDescription() const override { return "WebView"; }
    std::string getDumpDetail() const override { return mURL; }

protected:
    WebView() = default;

private:
    void startLoading(const std::string& url, unsigned int generation);
    void onResponse(HttpResponse* response, const std::string& url, unsigned int generation);
    void layOut();

    ClippingNode* mClipper = nullptr; // child
    DrawNode* mBackground = nullptr; // child
    DrawNode* mStencil = nullptr; // held by the clipper
    Label* mText = nullptr; // child of the clipper
    std::string mURL;
    unsigned int mGeneration = 0;
    bool mLoading = false;
    bool mScalesPageToFit = false;
    float mScrollOffset = 0;
    ShouldStartLoadingCallback mShouldStart;
    ccWebViewCallback mDidFinish;
    ccWebViewCallback mDidFail;
};

} // namespace engine::ui
