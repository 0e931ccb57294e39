#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

// TrueType text. The content size is measured with the font: lines split at "\n" and, with a
// dimensions width, wrapped to it; a dimensions height fixes the height. The text colour is
// kept apart from the node colour (which tints it like any node).
class Label : public Node {
public:
    static Label* create();
    // The font file goes through the search paths; a missing font is logged and the label
    // keeps its text with content size 0.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setTextColor(const Color4B& color) { mTextColor = color; }
    const Color4B& getTextColor() const { return mTextColor; }
    // Outline of `width` pixels around every glyph; the box grows by it on each side.
    void enableOutline(const Color4B& color, int width = -1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    // Removes outline and shadow.
    void disableEffect();
    const Color4B& getOutlineColor() const { return mOutlineColor; }
    // Outline width in pixels; 0 when no outline.
    int getOutlineSize() const { return mOutlineSize; }
    bool isShadowEnabled() const { return mShadowEnabled; }
    const Color4B& getShadowColor() const { return mShadowColor; }
    const Size& getShadowOffset() const { return mShadowOffset; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return mDimensions; }
    // Wrapping width alone (height follows the text).
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    float getWidth() const { return mDimensions.width; }
    void setHeight(float height) { setDimensions(mDimensions.width, height); }
    float getHeight() const { return mDimensions.height; }
    void setMaxLineWidth(float width) { setWidth(width); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, mVAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(mHAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return mHAlignment; }
    TextVAlignment getVerticalAlignment() const { return mVAlignment; }
    // Distance between baselines in points; the font's own line skip until set.
    void setLineHeight(float height);
    float getLineHeight() const;

    void setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return mFontFile; }
    // Resolved absolute path of the font; "" when it was not found.
    const std::string& getFontPath() const { return mFontPath; }
    float getFontSize() const { return mFontSize; }
    void setSystemFontSize(float size) { setTTFFont(mFontFile, size); }
    float getSystemFontSize() const { return mFontSize; }

    // The text as laid out: one entry per line after "\n" splits and wrapping.
    const std::vector<std::string>& getLines() const { return mLines; }
    int getStringNumLines() const { return static_cast<int>(mLines.size()); }
    // Pixel width of one laid-out line with this font (0 without a font).
    float measureLineWidth(const std::string& line) const;
    // TTF_Font* shared by every label of this file and size; null without a font. Renderer only.
    void* getFontHandle() const { return mFont; }

    std::string getDumpDetail() const override { return mText; }
    std::string getDescription() const override { return "Label"; }

protected:
    Label() = default;
    // Re-measures the content size after any change of text, font or layout.
    void updateLayout();
    void wrapLine(const std::string& line, float maxWidth);

    std::string mText;
    std::string mFontFile;
    std::string mFontPath;
    float mFontSize = 12;
    void* mFont = nullptr;
    Size mDimensions;
    TextHAlignment mHAlignment = TextHAlignment::LEFT;
    TextVAlignment mVAlignment = TextVAlignment::TOP;
    float mLineHeight = 0; // 0: the font's own
    Color4B mTextColor = Color4B::WHITE;
    Color4B mOutlineColor = Color4B(0, 0, 0, 0);
    int mOutlineSize = 0;
    bool mShadowEnabled = false;
    Color4B mShadowColor = Color4B::BLACK;
    Size mShadowOffset;
    std::vector<std::string> mLines;
};

} // namespace engine
