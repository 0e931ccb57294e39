#pragma once

#include "Town/TouchLayer.h"

#include <functional>
#include <string>

// What both mixing results share: a full-screen picture and the small close button, which
// tells the close callback and removes the popup.
class MixResultLayer : public TouchLayer {
public:
    void setCallback(const std::function<void()>& callback) { mCallback = callback; }
    void menuClose(engine::Ref* sender);

protected:
    MixResultLayer() = default;
    bool initWithBackground(const std::string& picture);

private:
    std::function<void()> mCallback;
};
