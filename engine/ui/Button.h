#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace engine::ui {

// A push button with a normal, a pressed and a disabled picture, shown as child sprites of
// which one is visible at a time. Its content size is the normal picture's. Disabled or not
// bright, it shows the disabled picture (the normal one when it has none); held down, the
// pressed one (again the normal one when it has none). Not bright and without a disabled
// picture, it draws its normal picture darkened; disabled but bright, it looks normal.
class Button : public Widget {
public:
    enum class Picture { NORMAL, PRESSED, DISABLED };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Pictures are not stretched; kept so callers read as usual.
    void setScale9Enabled(bool enabled) { mScale9Enabled = enabled; }
    bool isScale9Enabled() const { return mScale9Enabled; }
    void setCapInsets(const Rect&) {}

    // Zooms the picture by the zoom scale while held down.
    void setPressedActionEnabled(bool enabled) { mPressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return mPressedActionEnabled; }
    void setZoomScale(float scale) { mZoomScale = scale; }
    float getZoomScale() const { return mZoomScale; }

    // The title is a Label child centred on the button, made on first use.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return mTitleFont; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return mTitleFontSize; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return mTitleColor; }
    Label* getTitleLabel() const { return mTitle; }
    Label* getTitleRenderer() const { return mTitle; }

    // What the renderer shows now, and the sprites behind each picture.
    Picture getShownPicture() const;
    // Whether the normal picture is drawn darkened (not bright, no disabled picture).
    bool isDarkened() const;
    Sprite* getRendererNormal() const { return mNormal; }
    Sprite* getRendererClicked() const { return mPressed; }
    Sprite* getRendererDisabled() const { return mDisabled; }
    const std::string& getNormalFile() const { return mNormalName; }

    std::string getDescription() const override { return "Button"; }
    std::string getDumpDetail() const override { return mNormalName; }

protected:
    Button() = default;
    void onPressStateChanged() override;

private:
    Sprite* replacePicture(Sprite* old, const std::string& name, TextureResType type);
    void layOut();
    Label* ensureTitle();

    Sprite* mNormal = nullptr; // children
    Sprite* mPressed = nullptr;
    Sprite* mDisabled = nullptr;
    std::string mNormalName;
    bool mPressedLoaded = false;
    bool mDisabledLoaded = false;
    bool mScale9Enabled = false;
    bool mPressedActionEnabled = false;
    float mZoomScale = 0.1f;
    Label* mTitle = nullptr; // child
    std::string mTitleFont;
    float mTitleFontSize = 14;
    Color3B mTitleColor = Color3B::WHITE;
};

} // namespace engine::ui
