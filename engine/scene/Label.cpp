/*
 * Measures and lays out text with SDL_ttf; the drawing is left to the renderer, which reads the
 * lines and the font handle. Setters that affect the measured size end in updateLayout, which
 * splits the text at line breaks, wraps each piece through wrapLine when a width is set, and
 * derives the content size from the result. Fonts come from a process-wide cache, so a label
 * borrows its font and does not close it. Without a font the text is still split into lines, but
 * nothing is measured.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Fonts stay open for the whole run, shared by every label of the same file and size. The cache
// is never destroyed, so no label or cached text picture outlives its font at exit.
TTF_Font* openFont(const std::string& path, int pixelSize)
{
    // SDL_ttf is started on the first call and not tried again: after a failure each call returns
    // null.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = TTF_Init() == 0;
        if (!ready)
            log("Label: TTF_Init failed: %s", TTF_GetError());
    });
    if (!ready || path.empty() || pixelSize <= 0)
        return nullptr;
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        log("Label: cannot open font \"%s\": %s", path.c_str(), TTF_GetError());
    // A failed open is stored as null too, so the same font is not opened and logged again for
    // each label.
    fonts[key] = font;
    return font;
}

// Byte length of the UTF-8 sequence starting with `lead` (1 for stray bytes).
std::size_t utf8Length(unsigned char lead)
{
    // The lead byte tells the length: 0xE3, which starts Japanese kana, gives 3, and 0x41 ("A")
    // gives 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

Label* Label::create()
{
    return createWithTTF("", "", 12);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init())
        return false;
    mAnchorPoint = Vec2::ANCHOR_MIDDLE;
    mText = text;
    mDimensions = dimensions;
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
    // Comes last because it runs the layout, which reads the text and dimensions set above.
    setTTFFont(fontFile, fontSize);
    return true;
}

void Label::setTTFFont(const std::string& fontFile, float fontSize)
{
    mFontFile = fontFile;
    mFontSize = fontSize;
    mFontPath = fontFile.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (!fontFile.empty() && mFontPath.empty())
        log("Label: font \"%s\" not found", fontFile.c_str());
    // Fonts open at whole pixel sizes: 12.5 opens size 13, while getFontSize still returns 12.5. A
    // size that rounds to 0 or less gives no font.
    mFont = openFont(mFontPath, static_cast<int>(std::lround(fontSize)));
    updateLayout();
}

void Label::setString(const std::string& text)
{
    if (text == mText)
        return;
    mText = text;
    updateLayout();
}

void Label::enableOutline(const Color4B& color, int width)
{
    mOutlineColor = color;
    mOutlineSize = std::max(0, width);
    updateLayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int)
{
    // A shadow does not count towards the content size, so no new layout is needed.
    mShadowEnabled = true;
    mShadowColor = color;
    mShadowOffset = offset;
}

void Label::disableEffect()
{
    mOutlineSize = 0;
    mOutlineColor = Color4B(0, 0, 0, 0);
    mShadowEnabled = false;
    updateLayout();
}

void Label::setDimensions(float width, float height)
{
    // 0 means unset: no wrapping for the width, and a height that follows the text.
    mDimensions = Size(std::max(0.f, width), std::max(0.f, height));
    updateLayout();
}

void Label::setAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, mVAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // Alignment changes neither the line breaks nor the size, so the layout stays as it is.
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
}

void Label::setLineHeight(float height)
{
    mLineHeight = std::max(0.f, height);
    updateLayout();
}

float Label::getLineHeight() const
{
    if (mLineHeight > 0)
        return mLineHeight;
    return mFont ? static_cast<float>(TTF_FontLineSkip(static_cast<TTF_Font*>(mFont))) : 0.f;
}

float Label::measureLineWidth(const std::string& line) const
{
    if (!mFont || line.empty())
        return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(mFont), line.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

void Label::wrapLine(const std::string& line, float maxWidth)
{
    // Greedy by characters (Japanese has no spaces); a line breaks after its last space when
    // it has one, else before the character that does not fit.
    std::string current;
    std::size_t lastSpace = std::string::npos;
    std::size_t i = 0;
    while (i < line.size()) {
        // Cut to the bytes left, so a sequence broken off at the end of the line is not counted
        // past it.
        std::size_t len = std::min(utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
        std::string glyph = line.substr(i, len);
        // An empty line takes its first character even when that alone is too wide; otherwise the
        // loop would push empty lines and never move on.
        if (!current.empty() && measureLineWidth(current + glyph) > maxWidth) {
            // A space that does not fit ends the line and is dropped, so the next line does not
            // start with it.
            if (glyph == " ") {
                mLines.push_back(current);
                current.clear();
                lastSpace = std::string::npos;
                i += len;
                continue;
            }
            if (lastSpace != std::string::npos) {
                // With room for four equal characters, "ab cd" overflows at "d": "ab" becomes a
                // line, the space is dropped, and "c" is carried over to grow into "cd".
                mLines.push_back(current.substr(0, lastSpace));
                current = current.substr(lastSpace + 1);
            } else {
                mLines.push_back(current);
                current.clear();
            }
            lastSpace = std::string::npos;
        }
        // The byte index of the space within current, taken before it is appended.
        if (glyph == " ")
            lastSpace = current.size();
        current += glyph;
        i += len;
    }
    mLines.push_back(current);
}

void Label::updateLayout()
{
    mLines.clear();
    std::size_t start = 0;
    while (true) {
        // Empty pieces count as lines: "a\n" gives "a" and "", and an empty text gives one empty
        // line. So mLines has at least one entry, and size() - 1 below cannot wrap around.
        std::size_t end = mText.find('\n', start);
        std::string line = mText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (mDimensions.width > 0 && mFont)
            wrapLine(line, mDimensions.width);
        else
            mLines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    if (!mFont) {
        setContentSize(mDimensions);
        return;
    }
    float widest = 0;
    for (const auto& line : mLines)
        widest = std::max(widest, measureLineWidth(line));
    float fontHeight = static_cast<float>(TTF_FontHeight(static_cast<TTF_Font*>(mFont)));
    // The line height separates lines and the last one adds the font height: three lines at line
    // height 20 and font height 18 make 58. An outline of 2 adds 4, giving 62. Empty text stays at
    // 0, and a fixed dimension is used without the outline.
    float height = mText.empty() ? 0.f : getLineHeight() * static_cast<float>(mLines.size() - 1) + fontHeight;
    float outline = static_cast<float>(mOutlineSize * 2);
    Size size(mDimensions.width > 0 ? mDimensions.width : widest + (widest > 0 ? outline : 0),
              mDimensions.height > 0 ? mDimensions.height : height + (height > 0 ? outline : 0));
    setContentSize(size);
}

} // namespace engine
