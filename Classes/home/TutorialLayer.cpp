/*
 * Turns a tutorial step number into a marker position and a table row, then builds the guide's
 * nodes from them. create() allocates the layer and init() works out both values and passes them
 * to buildGuide(). That builder is static and takes its layer, table, row and marker from the
 * caller, so another guide layer can reuse it. The text it returns is kept in mText.
 */
#include "home/TutorialLayer.h"

#include "Animations.h"
#include "Popup.h"
#include "arena/ArenaWidgets.h"

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"

using engine::Size;
using engine::Vec2;

namespace {

// Columns of the guide tables.
constexpr int kTitle = 1;
constexpr int kText = 2;
constexpr int kTop = 3;

// Positions are fractions of the visible size: on 640 x 1136, step 8 gives about (102, 170).
Vec2 markerOf(int step, const Size& visible)
{
    const float w = visible.width;
    const float h = visible.height;
    switch (step) {
    case 8: return Vec2(0.16f * w, 0.15f * h);
    case 9: return Vec2(0.33f * w, 0.15f * h);
    case 10: return Vec2(0.9f * w, 0.23f * h);
    case 13: return Vec2(0.28f * w, 0.56f * h);
    default: return Vec2(-w, -h); // step 11 and any other: nothing to point at
    }
}

} // namespace

TutorialLayer* TutorialLayer::create(int step)
{
    auto* layer = new TutorialLayer();
    if (!layer->init(step)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TutorialLayer::~TutorialLayer() = default;

void TutorialLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
}

bool TutorialLayer::init(int step)
{
    if (!Layer::init())
        return false;
    mStep = step;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    // Steps count from 1 and rows from 0, so step 8 reads row 7.
    mText = buildGuide(this, Common::getInstance()->getCSV("tutorial"), step - 1, markerOf(step, visible));
    return true;
}

std::string TutorialLayer::buildGuide(engine::Layer* layer, const Common::Table& rows, int row, const Vec2& marker)
{
    Common* common = Common::getInstance();
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* target = ArenaWidgets::sprite("target.png");
    target->setPosition(marker);
    layer->addChild(target, 0, "target");
    target->runAction(Animations::tutorialTargetAction());

    engine::Sprite* frame = ArenaWidgets::sprite("popup.png");
    frame->setAnchorPoint(Vec2(0.5f, 1));
    // The anchor is the middle of the frame's top edge, so the cell is the gap above the popup:
    // with a height of 1136 and a cell of 200, that edge sits at y = 936.
    frame->setPosition(visible.width * 0.5f, visible.height - static_cast<float>(common->cellInt(rows, row, kTop)));
    layer->addChild(frame, 1, "tutorialPopup");
    const Size fs = frame->getContentSize();

    engine::Label* title = Popup::makeLabel(Common::cell(rows, row, kTitle), 28);
    title->setTextColor(engine::Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(fs.width * 0.09f, fs.height * 0.82f);
    frame->addChild(title, 0, "title");

    const std::string explanation = common->replaceLinefeed(Common::cell(rows, row, kText));
    engine::Label* text = Popup::makeLabel(explanation, 20);
    // Anchored by its top left corner, so a longer text grows downwards, away from the title.
    text->setAnchorPoint(Vec2(0, 1));
    text->setPosition(title->getPositionX(), fs.height * 0.6f);
    frame->addChild(text, 0, "text");

    // The frame owns the button and the button holds this callback, so a strong reference here
    // would form a cycle that keeps the popup alive.
    engine::WeakRef<engine::Sprite> popup(frame);
    engine::ui::Button* close = ArenaWidgets::button("btn_popupclose.png", [popup] {
        if (engine::Sprite* shown = popup.get())
            shown->removeFromParent();
    });
    close->setPosition(Vec2(fs.width * 0.94f, fs.height * 0.99f));
    frame->addChild(close, 0, "close");
    return explanation;
}
