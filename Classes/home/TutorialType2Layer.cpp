#include "home/TutorialType2Layer.h"

#include "Common.h"
#include "Popup.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Table "tutorialtype4".
constexpr int kType = 0;
constexpr int kStep = 1;
constexpr int kText = 2;

} // namespace

TutorialType2Layer* TutorialType2Layer::create(int type, int step)
{
    auto* layer = new TutorialType2Layer();
    if (!layer->init(type, step)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TutorialType2Layer::init(int type, int step)
{
    if (!Layer::init())
        return false;
    auto* common = Common::getInstance();
    Common::Table guides = common->getCSV("tutorialtype4");
    for (int row = 0; row < static_cast<int>(guides.size()); ++row)
        if (common->cellInt(guides, row, kType) == type && common->cellInt(guides, row, kStep) == step)
            mText = common->replaceLinefeed(Common::cell(guides, row, kText));

    const Size visible = Director::getInstance()->getVisibleSize();
    auto* box = Sprite::create("box_comment_620.png");
    box->setPosition(visible.width / 2, visible.height * 0.68f);
    addChild(box, 0, "box");
    auto* text = Popup::makeLabel(mText, 22);
    text->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(text, 0, "text");

    // Does not swallow: the touch that closes the guide is the player's next move.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        removeFromParent();
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
