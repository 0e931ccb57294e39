#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Sprite;
}

namespace engine::ui {

// A widget box of its own content size, optionally on a background picture stretched over it.
// Children are placed by the caller; the anchor is the lower-left corner.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundImage(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    // The picture's file name, "" without one.
    const std::string& getBackGroundImageFile() const { return mBackgroundFile; }
    void setContentSize(const Size& size) override;

    std::string getDescription() const override { return "Layout"; }
    std::string getDumpDetail() const override { return mBackgroundFile; }

protected:
    Layout() = default;

private:
    void fitBackground();

    Sprite* mBackground = nullptr; // child
    std::string mBackgroundFile;
};

} // namespace engine::ui
