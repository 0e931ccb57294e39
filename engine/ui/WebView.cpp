/*
 * Fetches a web page, reduces its HTML to plain text and shows that text in a clipped label
 * scrolled by dragging. loadURL posts startLoading to the game thread queue, which asks the
 * optional callback and sends the request; onResponse then puts the result of htmlToText into the
 * label, or reports failure. Both later steps carry the generation number of their load and stop
 * when mGeneration has moved on. layOut redraws the box and re-wraps the text, ending in
 * setScrollOffset, which clamps the offset. TextBuilder decides where htmlToText's spaces and line
 * breaks go.
 */
#include "engine/ui/WebView.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>

namespace engine::ui {
namespace {

// The gap counts on both sides: a box 100 wide leaves 100 - 2 * 8 = 84 for the text.
constexpr float PADDING = 8;

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values, hence the cast for bytes above 0x7F. The
    // length never changes, and htmlToText relies on that to reuse positions.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void appendUtf8(std::string& out, uint32_t code)
{
    // Zero, surrogates and values past the Unicode range have no valid UTF-8 form, so they become
    // the replacement character U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // Two bytes carry 5 + 6 bits: 0xA9 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The decoded text of the entity whose body (between "&" and ";") is given; false when it is
// not one we know, so the source text stays as it was.
bool decodeEntity(const std::string& body, std::string& out)
{
    // Names match with exact case. The nbsp entry yields an ordinary space, but it reaches
    // TextBuilder as text, so several in a row are not collapsed.
    static const std::map<std::string, uint32_t> named = {
        { "amp", '&' },
        { "lt", '<' },
        { "gt", '>' },
        { "quot", '"' },
        { "apos", '\'' },
        { "nbsp", ' ' },
        { "copy", 0xA9 },
        { "reg", 0xAE },
        { "yen", 0xA5 },
        { "laquo", 0xAB },
        { "raquo", 0xBB },
        { "hellip", 0x2026 },
        { "mdash", 0x2014 },
        { "ndash", 0x2013 },
        { "middot", 0xB7 },
    };
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string digits = body.substr(hex ? 2 : 1);
        // Eight digits are the most that surely fit: FFFFFFFF in hex just fills 32 bits, so the
        // sum below cannot wrap.
        if (digits.empty() || digits.size() > 8)
            return false;
        uint32_t code = 0;
        for (char c : digits) {
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return false;
            // For "#x4F" the digits give 4, then 4 * 16 + 15 = 79, the letter O.
            code = code * (hex ? 16 : 10)
                + static_cast<uint32_t>(
                    std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        appendUtf8(out, code);
        return true;
    }
    auto it = named.find(body);
    if (it == named.end())
        return false;
    appendUtf8(out, it->second);
    return true;
}

// Builds the plain text: collapses white space and places the line breaks blocks ask for.
class TextBuilder {
public:
    // A pending space is written only when more text follows on the same line, so lines neither
    // begin nor end with collapsed white space.
    void text(const std::string& piece)
    {
        if (mSpace && !mOut.empty() && mOut.back() != '\n')
            mOut += ' ';
        mSpace = false;
        mOut += piece;
    }
    // Only sets a flag, so a run of any length ends up as one space.
    void space() { mSpace = true; }
    // Unlike blockBreak this adds a newline on each call, so two <br> tags in a row leave an empty
    // line.
    void hardBreak()
    {
        trimSpaces();
        mOut += '\n';
    }
    // Ends the current line; with `blank`, leaves one empty line after it.
    void blockBreak(bool blank)
    {
        trimSpaces();
        if (mOut.empty())
            return;
        // Tops up the newlines already there instead of adding a fixed number: "</p><p>" asks
        // twice for two, and the second call finds have = 2 and adds none. Extra newlines from
        // <br> are kept.
        const std::size_t want = blank ? 2 : 1;
        std::size_t have = 0;
        while (have < mOut.size() && mOut[mOut.size() - 1 - have] == '\n')
            ++have;
        for (; have < want; ++have)
            mOut += '\n';
    }
    std::string finish()
    {
        trimSpaces();
        std::size_t end = mOut.find_last_not_of(" \n");
        std::size_t begin = mOut.find_first_not_of(" \n");
        // Text made only of spaces and newlines has no first or last character to keep; substr
        // would throw on begin = npos.
        if (end == std::string::npos)
            return "";
        return mOut.substr(begin, end - begin + 1);
    }

private:
    // Drops the pending space as well as written ones, so white space in the source around a break
    // leaves no trace.
    void trimSpaces()
    {
        mSpace = false;
        while (!mOut.empty() && mOut.back() == ' ')
            mOut.pop_back();
    }
    std::string mOut;
    bool mSpace = false;
};

bool isParagraphTag(const std::string& name)
{
    return name == "p" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
}

bool isBlockTag(const std::string& name)
{
    static const char* const blocks[] = { "div", "li", "ul", "ol", "tr", "table", "blockquote", "pre", "section",
        "article", "header", "footer", "hr", "dt", "dd", "dl", "body", "html", "nav", "main", "form", "center" };
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; });
}

} // namespace

WebView* WebView::create()
{
    auto* view = new WebView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The label hangs from its top-left corner, so setScrollOffset can place the top edge of the text
// without knowing its height. The background is added before the clipper to lie beneath the text.
bool WebView::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    mBackground = DrawNode::create();
    addChild(mBackground);
    mStencil = DrawNode::create();
    mClipper = ClippingNode::create(mStencil);
    addChild(mClipper);
    mText = Label::create();
    mText->setTextColor(Color4B::BLACK);
    mText->setAnchorPoint(Vec2(0, 1));
    mClipper->addChild(mText);
    layOut();
    return true;
}

void WebView::setTextFont(const std::string& fontFile, float fontSize)
{
    mText->setTTFFont(fontFile, fontSize);
    layOut();
}

void WebView::setTextColor(const Color4B& color)
{
    mText->setTextColor(color);
}

const std::string& WebView::getText() const
{
    return mText->getString();
}

void WebView::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    // The size can be set before init has made the label; layOut needs all the child nodes.
    if (mText)
        layOut();
}

// Text 300 high in a box 100 high gives 300 + 16 - 100 = 216. Text that fits gives 0, which also
// keeps the range for std::clamp valid.
float WebView::getMaxScrollOffset() const
{
    const float textHeight = mText->getContentSize().height + 2 * PADDING;
    return std::max(0.f, textHeight - mContentSize.height);
}

void WebView::setScrollOffset(float offset)
{
    mScrollOffset = std::clamp(offset, 0.f, getMaxScrollOffset());
    // The y axis points up, so a larger offset lifts the text. At offset 0 its top edge sits
    // PADDING below the top of the box.
    mText->setPosition(PADDING, mContentSize.height - PADDING + mScrollOffset);
}

void WebView::layOut()
{
    const Vec2 corner(mContentSize.width, mContentSize.height);
    mBackground->clear();
    mBackground->drawSolidRect(Vec2::ZERO, corner, Color4F(1, 1, 1, 1));
    mStencil->clear();
    mStencil->drawSolidRect(Vec2::ZERO, corner, Color4F(1, 1, 1, 1));
    mText->setDimensions(std::max(0.f, mContentSize.width - 2 * PADDING), 0);
    // Comes last because the new width can change the height of the text and so the largest
    // offset; an offset now too large is pulled back here.
    setScrollOffset(mScrollOffset);
}

// The generation is raised at once, before the queued task runs. With two calls in one frame the
// first task holds 1 while mGeneration is 2, so it neither asks the callback nor sends a request.
// The weak reference lets the view go away while the task waits.
void WebView::loadURL(const std::string& url)
{
    mURL = url;
    mLoading = true;
    const unsigned int generation = ++mGeneration;
    WeakRef<WebView> self(this);
    GameThreadQueue::getInstance().post([self, url, generation] {
        if (WebView* view = self.get())
            view->startLoading(url, generation);
    });
}

void WebView::startLoading(const std::string& url, unsigned int generation)
{
    if (generation != mGeneration)
        return;
    if (mShouldStart) {
        // The callback may drop the last reference to the view or replace mShouldStart, so the
        // view is held and a copy of the callback is called.
        RefPtr<WebView> keep(this);
        auto callback = mShouldStart;
        if (!callback(this, url)) {
            // A callback that called loadURL itself has already begun a newer load, whose mLoading
            // must stay true.
            if (generation == mGeneration)
                mLoading = false;
            log("WebView: load of %s refused", url.c_str());
            return;
        }
        // The same nested loadURL can happen when the callback agrees; the older address is then
        // not requested.
        if (generation != mGeneration)
            return;
    }
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    // The request does not keep the view alive: if the view is gone when the answer comes, the
    // answer is dropped.
    WeakRef<WebView> self(this);
    request->setResponseCallback([self, url, generation](HttpClient*, HttpResponse* response) {
        if (WebView* view = self.get())
            view->onResponse(response, url, generation);
    });
    HttpClient::getInstance()->send(request);
    request->release();
}

void WebView::onResponse(HttpResponse* response, const std::string& url, unsigned int generation)
{
    if (generation != mGeneration)
        return;
    // Cleared before the callbacks run, so they see a finished load and may start another without
    // having its flag overwritten here.
    mLoading = false;
    RefPtr<WebView> keep(this);
    const long code = response->getResponseCode();
    // A transfer can succeed and still carry an error page, so the status is checked too: 404 ends
    // here and leaves the label untouched.
    if (!response->isSucceed() || code < 200 || code > 299) {
        log("WebView: %s failed (%ld) %s", url.c_str(), code, response->getErrorBuffer());
        if (mDidFail) {
            auto callback = mDidFail;
            callback(this, url);
        }
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    mText->setString(htmlToText(std::string(body.begin(), body.end())));
    // A new page starts at its top; layOut then positions it with the new text height.
    mScrollOffset = 0;
    layOut();
    if (mDidFinish) {
        auto callback = mDidFinish;
        callback(this, url);
    }
}

void WebView::onTouchMoved(Touch* touch, Event* event)
{
    // Dragging up shows what lies further down the page.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    // Both points are converted to the view's own space, so the step is right for a scaled or
    // moved view. A finger going from y = 40 to y = 55 adds 15 to the offset.
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    setScrollOffset(mScrollOffset + (now.y - before.y));
    Widget::onTouchMoved(touch, event);
}

// Walks the bytes once, taking a comment, a tag, a white space character, an entity or one
// character per turn. Every branch moves i forward, so the loop ends even on broken markup.
std::string WebView::htmlToText(const std::string& html)
{
    TextBuilder out;
    std::size_t i = 0;
    const std::size_t n = html.size();
    while (i < n) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                std::size_t end = html.find("-->", i + 4);
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            std::size_t close = html.find('>', i + 1);
            if (close == std::string::npos)
                break; // an unfinished tag ends the page
            std::size_t p = i + 1;
            const bool closing = p < close && html[p] == '/';
            if (closing)
                ++p;
            std::size_t nameEnd = p;
            // The name stops at the first character that is no letter or digit, so "<br/>" and "<p
            // class=x>" give "br" and "p". "<!DOCTYPE html>" gives an empty name and causes no
            // break.
            while (nameEnd < close && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
                ++nameEnd;
            const std::string name = lower(html.substr(p, nameEnd - p));
            i = close + 1;
            if (!closing && (name == "head" || name == "script" || name == "style" || name == "title")) {
                // Skip up to the matching end tag; without one only the tag itself goes.
                const std::string lowerRest = lower(html.substr(i));
                // Searched in a lower-case copy so that "</SCRIPT>" matches too. Positions in the
                // copy count from i, hence i + end in the original.
                std::size_t end = lowerRest.find("</" + name);
                if (end != std::string::npos) {
                    std::size_t endClose = html.find('>', i + end);
                    i = endClose == std::string::npos ? n : endClose + 1;
                }
                continue;
            }
            if (name == "br")
                out.hardBreak();
            else if (isParagraphTag(name))
                out.blockBreak(true);
            else if (isBlockTag(name))
                out.blockBreak(false);
            continue;
        }
        if (isHtmlSpace(c)) {
            out.space();
            ++i;
            continue;
        }
        if (c == '&') {
            std::size_t semi = html.find(';', i + 1);
            std::string decoded;
            // The limit of 10 leaves at most 9 characters between "&" and ";". When nothing
            // decodes, control falls through and the "&" is kept as text, as in "AT&T".
            if (semi != std::string::npos && semi - i <= 10
                && decodeEntity(html.substr(i + 1, semi - i - 1), decoded)) {
                out.text(decoded);
                i = semi + 1;
                continue;
            }
        }
        // One UTF-8 sequence (or byte) of text at a time.
        std::size_t next = i + 1;
        // Continuation bytes have the form 10xxxxxx; taking them along with their lead byte keeps
        // a multi-byte character in one piece.
        while (next < n && (static_cast<unsigned char>(html[next]) & 0xC0) == 0x80)
            ++next;
        out.text(html.substr(i, next - i));
        i = next;
    }
    return out.finish();
}

std::string WebView::getUrlHost(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return "";
    const std::string scheme = lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return "";
    const std::size_t start = schemeEnd + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = url.size();
    std::string authority = url.substr(start, end - start);
    // Backslashes, spaces and control bytes make hosts that parsers read differently.
    for (char c : authority)
        if (c == '\\' || static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return "";
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    std::string host;
    // An IPv6 host contains colons itself, so it is taken up to its bracket: "[::1]:8080" gives
    // "[::1]".
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t bracket = authority.find(']');
        if (bracket == std::string::npos)
            return "";
        host = authority.substr(0, bracket + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return lower(host);
}

} // namespace engine::ui
