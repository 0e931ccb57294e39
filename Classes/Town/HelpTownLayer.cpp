/*
 * Shows one help picture with its words and sets the buttons and the finger to suit the page.
 * showHelpTown picks the page after init has loaded the layout, and onEnter then starts the
 * finger's movement for page "1" alone. On page "2_1" a touch and the next button both lead to
 * showNext, which swaps in the second picture and brings the close button back.
 */
#include "Town/HelpTownLayer.h"

#include "Town/Common/Audio.h"

#include "engine/scene/Sprite.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"

namespace {

void setShown(engine::Node* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

HelpTownLayer* HelpTownLayer::create()
{
    auto* layer = new HelpTownLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

HelpTownLayer::~HelpTownLayer() = default;

bool HelpTownLayer::init()
{
    if (!TouchLayer::init())
        return false;
    mLayout = engine::ui::LayoutReader::createNode("csb/HelpLayer.csb");
    // Failing here makes create delete the layer, so the other methods can use mLayout without
    // testing it.
    if (!mLayout)
        return false;
    addChild(mLayout);
    TownButtons::bind(mLayout, "CloseButton", this, &HelpTownLayer::close);
    // The next button starts hidden; only showNextButton, for page "2_1", brings it out.
    setShown(TownButtons::bind(mLayout, "NextButton", this, &HelpTownLayer::next), false);
    return true;
}

void HelpTownLayer::showHelpTown(const std::string& page)
{
    mPage = page;
    if (auto* sprite = CSUtils::getSprite(mLayout, "HelpSprite"))
        sprite->setTexture("help" + page + ".png");
    showWords(page);
    // Page "1" returns before the finger is hidden below, since it is the page that uses it; the
    // dark backing and the close button go instead.
    if (page == "1") {
        setShown(CSUtils::getSprite(mLayout, "BlackSprite"), false);
        setShown(CSUtils::getButton(mLayout, "CloseButton"), false);
        return;
    }
    setShown(CSUtils::getSprite(mLayout, "FingerSprite"), false);
    if (page == "2_1")
        showNextButton();
}

void HelpTownLayer::onEnter()
{
    TouchLayer::onEnter();
    if (mPage != "1")
        return;
    auto* finger = CSUtils::getSprite(mLayout, "FingerSprite");
    auto* timeline = engine::ui::LayoutReader::createTimeline("csb/HelpLayer.csb");
    if (!finger || !timeline)
        return;
    // The timeline comes from the same layout file as the nodes and loops from frame 0 for as long
    // as the hint is up.
    finger->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

bool HelpTownLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (mPage == "2_1")
        showNext();
    return true;
}

void HelpTownLayer::showNextButton()
{
    // The page cannot be closed from its first picture; showNext shows this button again.
    setShown(CSUtils::getButton(mLayout, "CloseButton"), false);
    auto* next = CSUtils::getButton(mLayout, "NextButton");
    if (!next)
        return;
    next->setVisible(true);
    // Blinks without end: 0.4 s to fade out and 0.05 s to come back, a cycle of 0.45 s, until
    // showNext stops it.
    next->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.4f), engine::FadeIn::create(0.05f))));
}

void HelpTownLayer::showNext()
{
    kesh::Audio::getInstance()->playTapEffect();
    if (auto* sprite = CSUtils::getSprite(mLayout, "HelpSprite"))
        sprite->setTexture("help2_2.png");
    showWords("2_2");
    setShown(CSUtils::getButton(mLayout, "CloseButton"), true);
    if (auto* next = CSUtils::getButton(mLayout, "NextButton")) {
        next->stopAllActions();
        next->setVisible(false);
    }
}

void HelpTownLayer::next(engine::Ref*, TownButtons::Phase)
{
    showNext();
}

void HelpTownLayer::close(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    closeSelf();
}

// Each picture's words are a text of the layout named after it ("HelpText2_2"), drawn over it.
void HelpTownLayer::showWords(const std::string& picture)
{
    const std::string prefix = "HelpText";
    // Only direct children whose names begin with the prefix are touched, so buttons and sprites
    // keep their state. For "2_2", "HelpText2_2" is shown and "HelpText2_1" hidden; a picture
    // without a text of its own hides them all.
    for (auto* child : mLayout->getChildren())
        if (child->getName().compare(0, prefix.size(), prefix) == 0)
            child->setVisible(child->getName() == prefix + picture);
}
