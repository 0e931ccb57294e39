#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace engine::ui {

// An entry of a Menu: a normal picture, a selected one shown while the finger is on it, and
// the action run when the finger is lifted on it. Its content size is the normal picture's.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback);

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    bool isSelected() const { return mSelected; }
    void selected();
    void unselected();
    // Runs the action; the item stays alive while it does.
    void activate();
    // Whether a point in world coordinates lies on the item.
    bool contains(const Vec2& worldPoint) const;

    std::string getDescription() const override { return "MenuItemImage"; }
    std::string getDumpDetail() const override { return mNormalName; }

protected:
    MenuItemImage() = default;
    bool initWithImages(const std::string& normal, const std::string& selected, const Callback& callback);

private:
    Sprite* mNormal = nullptr; // children
    Sprite* mSelectedImage = nullptr;
    std::string mNormalName;
    Callback mCallback;
    bool mEnabled = true;
    bool mSelected = false;
};

} // namespace engine::ui
