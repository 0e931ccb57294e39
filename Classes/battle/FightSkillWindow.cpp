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

void Fight::setSkills(int)
{
    hideIcon();
    if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") > 2 && UD::loadInt("TutorialIDType5") == 1) {
        Common::getInstance()->updateTutorialIDType5(1);
        showTutorial(5, 1);
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    // The list's entries come with the skill screens; the window opens empty for now.
    auto* list = Node::create();
    list->setContentSize(Size(visible.width, 200));
    addChild(list, 103, "skillsList");
    auto* footer = Sprite::create("frame_footer.png");
    footer->setPosition(visible.width / 2, 0);
    addChild(footer, 103, TAG_SKILL_FOOTER);
    auto* back = FightWidgets::button("btn_back.png", "", [this] {
        Sound::playSE("se_touch");
        removeChildByTag(TAG_SKILL_FOOTER);
        removeChildByName("skillsList");
        moveFramesBack();
        mSkillWindowSlot = -1;
        mSkillWindowOpen = false;
        showIcon();
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 4) {
            Common::getInstance()->updateTutorialIDType4(4);
            showTutorial(4, 4);
        }
    });
    back->setPosition(Vec2(footer->getContentSize().width * 0.15f, footer->getContentSize().height * 0.75f));
    footer->addChild(back, 0, "back");
}
