#include "home/ScreenFrame.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "arena/ArenaWidgets.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

// "stage_master" and "spstage_master".
constexpr int kStageId = 0;
constexpr int kStageBackground = 2;

} // namespace

void ScreenFrame::addStageBackground(engine::Node* screen)
{
    Common* common = Common::getInstance();
    const char* table = common->mStageType == 1 ? "stage_master" : common->mStageType == 2 ? "spstage_master" : "";
    std::string name;
    if (*table) {
        Common::Table stages = common->getCSV(table);
        for (int row = 0; row < static_cast<int>(stages.size()); ++row)
            if (common->cellInt(stages, row, kStageId) == common->mStageID) {
                name = Common::cell(stages, row, kStageBackground);
                break;
            }
    }
    if (name.empty()) {
        engine::log("no background for stage %d of kind %d", common->mStageID, common->mStageType);
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite("bg/bg_" + name + ".png");
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    screen->addChild(bg, 0, "bg");
}

engine::Sprite* ScreenFrame::addFooter(engine::Node* screen, std::function<void()> back)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    screen->addChild(footer, 0, "footerBG");
    engine::ui::Button* button = ArenaWidgets::button("btn_back.png", std::move(back));
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(Vec2(0, footer->getContentSize().height * 0.5f));
    footer->addChild(button, 0, "backButton");
    return footer;
}

engine::ui::ListView* ScreenFrame::createList(float heightFraction, float topFraction, float margin)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ListView::Direction::VERTICAL);
    list->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(margin);
    list->setContentSize(Size(visible.width, visible.height * heightFraction));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * topFraction));
    return list;
}

void ScreenFrame::fadeTo(engine::Scene* scene)
{
    if (scene)
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

engine::Label* ScreenFrame::label(const std::string& text, float size, Vec2 anchor, Vec2 at)
{
    engine::Label* made = Popup::makeLabel(text, size);
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    return made;
}

engine::Sprite* ScreenFrame::addCountHeader(engine::Node* screen, int titleText, int counted, int total)
{
    Common* common = Common::getInstance();
    engine::Sprite* header = ScreenHeader::add(screen, common->getText(titleText));
    header->addChild(label(common->formatText(54, { counted, total }), 24, Vec2(1, 0.5f),
                           Vec2(header->getContentSize().width * 0.94f, header->getChildByName("title")->getPositionY())),
                     0, "count");
    return header;
}
