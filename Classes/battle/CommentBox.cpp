/*
 * Builds the battle scenes' message boxes and the stage-clear banner as child sprites of the layer
 * passed in. The timed box is the lasting box with an action run on it, and the delayed one waits
 * out a rise animation before calling the timed one. Heights are fractions of the visible screen,
 * measured from the bottom.
 */
#include "battle/CommentBox.h"

#include "battle/FightWidgets.h"

#include "Animations.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

using namespace engine;

Sprite* CommentBox::show(Node* layer, const std::string& text, float height)
{
    Sprite* box = showLasting(layer, text, height);
    box->runAction(Animations::commentBoxAction());
    return box;
}

Sprite* CommentBox::showLasting(Node* layer, const std::string& text, float height, int tag)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* box = Sprite::create("box_comment_620.png");
    box->setPosition(visible.width * 0.5f, visible.height * height);
    layer->addChild(box, 100, "commentBox");
    // A negative tag, the default, leaves the sprite's own tag alone.
    if (tag >= 0)
        box->setTag(tag);
    auto* label = FightWidgets::label(text, 24, 3);
    label->setPosition(box->getContentSize().width * 0.5f, box->getContentSize().height * 0.5f);
    box->addChild(label, 0, "comment");
    return box;
}

void CommentBox::showAfterRise(Node* layer, Node* rising, const std::string& text, float height)
{
    auto* rise = Animations::dropIconAction();
    rising->runAction(rise);
    // The wait runs on the layer, so it does not depend on the icon staying in the scene. The text
    // is captured by copy, as the caller's string may be gone by then.
    layer->runAction(Sequence::create(DelayTime::create(rise->getDuration()),
        CallFunc::create([layer, text, height] { show(layer, text, height); }), nullptr));
}

void CommentBox::showStageClear(Node* layer)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* banner = Sprite::create("txt_stageclear.png");
    banner->setPosition(visible.width * 0.5f, visible.height * 0.81f);
    banner->setOpacity(0);
    layer->addChild(banner, 109, "stageClear");
    banner->runAction(Animations::stageClearAction());
}
