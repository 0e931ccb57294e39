// What the formation screen shows as it enters: the formation guide and the main-pause popup.
#include "character/FormationLayer.h"

#include "Popup.h"
#include "Sound.h"
#include "UD.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "home/TutorialType2Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// The director may have no running scene, for which the name cannot be read.
std::string runningSceneName()
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getName() : "";
}

} // namespace

// Runs on every entry, not just the first, so a formation that is added again reads both settings
// afresh.
void FormationLayer::onEnter()
{
    Layer::onEnter();
    checkTutorial();
    checkMainPause();
}

// Takes the old guide down before it decides anything, so repeated calls leave at most one on this
// layer, and step 3 or 8 leaves none. A guide that openGuided() has moved is no longer a child
// here and is not touched. The new guide uses the step as read before updateTutorialIDType2()
// runs.
void FormationLayer::checkTutorial()
{
    const int step = UD::loadInt("TutorialIDType2");
    removeChildByTag(GUIDE_TAG);
    if (step < 4 || step > 7)
        return;
    Common::getInstance()->updateTutorialIDType2(step);
    if (auto* guide = TutorialType2Layer::create(2, step))
        addChild(guide, OVERLAY_Z, GUIDE_TAG);
}

void FormationLayer::checkMainPause()
{
    if (!UD::loadBool("MainPauseFlag"))
        return;
    Common* common = Common::getInstance();
    // The whole popup hangs on this cover, so removing the cover takes frame, texts and buttons
    // with it.
    engine::LayerColor* cover = Popup::addCover(this);
    cover->setLocalZOrder(OVERLAY_Z);
    cover->setName("mainPause");
    engine::Sprite* popup = Popup::addFrame(cover, "popup.png");
    popup->setName("popup");
    const Size ps = popup->getContentSize();

    engine::Label* title = Popup::makeLabel(common->formatText(92, {30}), 28);
    title->setTextColor(engine::Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(ps.width * 0.09f, ps.height * 0.82f);
    popup->addChild(title, 0, "title");
    engine::Label* message = Popup::makeLabel(common->formatText(93, {1}), 20);
    message->setAnchorPoint(Vec2(0, 1));
    message->setPosition(title->getPositionX(), ps.height * 0.6f);
    popup->addChild(message, 0, "message");

    // Removes just the cover and leaves the scene; the formation itself is not detached here.
    engine::ui::Button* yes = ArenaWidgets::button("btn_yes.png", [cover] {
        cover->removeFromParent();
        CharaScreen::leaveScene();
    });
    yes->setPosition(Vec2(ps.width * 0.3f, ps.height * 0.2f));
    popup->addChild(yes, 0, "yesButton");
    // Takes the formation away together with its popup. Only in "MainSub" does it also leave the
    // scene, through back().
    engine::ui::Button* no = ArenaWidgets::button("btn_no.png", [this] {
        // Inside the sub-screen host nothing would be left to leave by: home, as back goes.
        if (runningSceneName() == "MainSub")
            back();
        else
            removeFromParent();
    });
    no->setPosition(Vec2(ps.width * 0.7f, yes->getPositionY()));
    popup->addChild(no, 0, "noButton");
}
