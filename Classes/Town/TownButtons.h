#pragma once

#include "Town/Common/CSUtils.h"

#include "engine/ui/Button.h"

#include <string>

// Town buttons act when the finger is lifted on them, and only then.
class TownButtons {
public:
    TownButtons() = delete;
    using Phase = engine::ui::Widget::TouchEventType;

    // Connects the layout's button `name` to target's handler; null when there is none. The
    // button lives inside target's own tree, so it never outlives target.
    template <class T>
    static engine::ui::Button* bind(
        engine::Node* layout, const std::string& name, T* target, void (T::*handler)(engine::Ref*, Phase))
    {
        auto* button = CSUtils::getButton(layout, name);
        if (button)
            button->addTouchEventListener([target, handler](engine::Ref* sender, Phase phase) {
                if (phase == Phase::ENDED)
                    (target->*handler)(sender, phase);
            });
        return button;
    }
};
