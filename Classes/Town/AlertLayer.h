#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include <functional>
#include <string>

namespace engine {
class Ref;
}

// The town's message box: a text and a close button, with an optional close callback.
class AlertLayer : public TouchLayer {
public:
    static AlertLayer* create();
    ~AlertLayer() override;
    bool init() override;

    // Shows text ("\n" breaks the line); onClose, when not empty, runs when it is closed.
    void showAlert(const std::string& text, const std::function<void()>& onClose);
    void close(engine::Ref* sender, TownButtons::Phase phase);

private:
    AlertLayer() = default;

    engine::Node* mLayout = nullptr;
    std::function<void()> mOnClose;
};
