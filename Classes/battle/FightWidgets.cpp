/*
 * Builds the battle's labels, buttons, gauges and comment box, and composes the names of character
 * animations. Labels and buttons are returned without a parent, while gauges and the comment box
 * are attached to the node passed in.
 */
#include "battle/FightWidgets.h"

#include "Animations.h"
#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

const char* const kFont = "font/LOGOG_UG.TTF";
const Color4B kOutline(60, 27, 2, 255);

} // namespace

Label* FightWidgets::label(const std::string& text, float size, int outline, const Size& box, TextHAlignment align)
{
    // Text is centred vertically only when the box has a width; without one it starts at the top.
    Label* label = Label::createWithTTF(text, kFont, size, box, align,
                                        box.width > 0 ? TextVAlignment::CENTER : TextVAlignment::TOP);
    label->enableOutline(kOutline, outline);
    return label;
}

ui::Button* FightWidgets::button(const std::string& picture, const std::string& disabled,
                                 const std::function<void()>& onEnded)
{
    auto* button = ui::Button::create(picture, picture, disabled);
    // The callback is captured by value, so the caller's function object need not outlive the
    // button. It runs on a completed release only.
    button->addTouchEventListener([onEnded](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED)
            onEnded();
    });
    return button;
}

ProgressTimer* FightWidgets::bar(Node* frame, const std::string& picture, const std::string& overlay,
                                 const std::string& name, float percent)
{
    const Vec2 centre(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    auto* bar = ProgressTimer::create(Sprite::create(picture));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at x = 0 and the change rate along x make the bar grow from the left: 50
    // percent shows the left half.
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(percent);
    bar->setPosition(centre);
    frame->addChild(bar, 0, name);
    // Added after the bar at the same order, so the overlay is drawn on top of it.
    auto* cover = Sprite::create(overlay);
    cover->setPosition(centre);
    frame->addChild(cover);
    return bar;
}

// An id of 12 gives ss/chara/chara12/chara12.ssbp.
std::string FightWidgets::animationFile(const std::string& id)
{
    return "ss/chara/chara" + id + "/chara" + id + ".ssbp";
}

// Looks up the SSID of the member in that slot: SSID 12 with "run" gives chara12/run.
std::string FightWidgets::memberAnimation(int slot, const char* name)
{
    return "chara" + std::to_string(Common::getInstance()->mUserCharaStatuses[slot]["SSID"]) + "/" + name;
}

Node* FightWidgets::commentBox(Node* layer, const std::string& text, float heightShare)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* box = Sprite::create("box_comment_620.png");
    box->setPosition(visible.width * 0.5f, visible.height * heightShare);
    layer->addChild(box, 100, "commentBox");
    // The text is a child of the box and centred in the box's own size, so it follows the box's
    // action.
    auto* label = FightWidgets::label(text, 24, 3);
    label->setPosition(box->getContentSize().width * 0.5f, box->getContentSize().height * 0.5f);
    box->addChild(label, 0, "comment");
    box->runAction(Animations::commentBoxAction());
    return box;
}
