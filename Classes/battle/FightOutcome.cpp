#include "battle/Fight.h"

#include "battle/FightWidgets.h"
#include "arena/Arena.h"
#include "home/Main.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

using namespace engine;

void Fight::setVictoryOrDefeat(bool, bool)
{
    unscheduleUpdate();
    unschedule(schedule_selector(Fight::update));
    if (mItemDropping) {
        runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { setVictoryOrDefeat(false, true); })));
        return;
    }
    if (!mWaveActive || !mPuzzleRunning)
        return;
    // Victory and defeat end as the retreat does until the outcome books them.
    mWaveActive = false;
    mPuzzleRunning = false;
    hideIcon();
    Sound::playSE("se_vs_lose");
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* box = Sprite::create("box_comment_620.png");
    box->setPosition(visible.width / 2, visible.height * 0.75f);
    addChild(box, 104, "commentBox");
    auto* text = FightWidgets::label(Common::getInstance()->getText(105), 26, 3);
    text->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(text, 0, "comment");
    const int mode = mBattleMode;
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([mode] {
        Scene* next = mode == MODE_STAGE ? Main::createScene() : Arena::createScene();
        Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    })));
}
