/*
 * Puts a title and a back button on a node the caller supplies. buildOverlay adds a cover first,
 * then reuses build with a leave action that detaches the overlay.
 */
#include "StandInScreen.h"

#include "Popup.h"
#include "Sound.h"

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

using engine::ui::Widget;

void StandInScreen::build(engine::Node* parent, const std::string& title, const std::function<void()>& leave)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Label* label = Popup::makeLabel(title, 28);
    // On a visible height of 1000 the title sits at 600 and the button at 400.
    label->setPosition(visible.width / 2, visible.height * 0.6f);
    parent->addChild(label, 1, "title");
    auto* back = engine::ui::Button::create("btn_back.png", "btn_back.png");
    back->setPosition(engine::Vec2(visible.width / 2, visible.height * 0.4f));
    // leave is captured by value because the listener outlives this call.
    back->addTouchEventListener([leave](engine::Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        leave();
    });
    parent->addChild(back, 1, "back");
}

void StandInScreen::buildOverlay(engine::Node* overlay, const std::string& title)
{
    Popup::addCover(overlay, 200);
    // Held weakly: the button's listener belongs to the overlay's own subtree, so an owning
    // reference would keep the overlay alive through itself.
    engine::WeakRef<engine::Node> self(overlay);
    build(overlay, title, [self] {
        if (engine::Node* shown = self.get())
            shown->removeFromParent();
    });
}
