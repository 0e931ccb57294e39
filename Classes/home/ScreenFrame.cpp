/*
 * Supplies the parts that several screens build on: the background of the current stage, a fade to
 * another scene and a header with a count. The stage is taken from mStageType and mStageID in
 * Common, so both must be set before a screen asks for its background.
 */
#include "home/ScreenFrame.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"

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

std::string ScreenFrame::stageBackground()
{
    Common* common = Common::getInstance();
    // Kind 1 searches the normal table and kind 2 the special one. For another kind the empty name
    // skips the search and falls through to the log line.
    const char* table = common->mStageType == 1 ? "stage_master" : common->mStageType == 2 ? "spstage_master" : "";
    if (*table) {
        Common::Table stages = common->getCSV(table);
        // The first row with the current id wins; a background cell of "3" gives "bg/bg_3.png".
        for (int row = 0; row < static_cast<int>(stages.size()); ++row)
            if (common->cellInt(stages, row, kStageId) == common->mStageID)
                return "bg/bg_" + Common::cell(stages, row, kStageBackground) + ".png";
    }
    engine::log("no background for stage %d of kind %d", common->mStageID, common->mStageType);
    return "";
}

void ScreenFrame::addStageBackground(engine::Node* screen)
{
    const std::string picture = stageBackground();
    if (picture.empty())
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite(picture);
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    screen->addChild(bg, 0, "bg");
}

void ScreenFrame::fadeTo(engine::Scene* scene)
{
    if (scene)
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

engine::Sprite* ScreenFrame::addCountHeader(engine::Node* screen, int titleText, int counted, int total)
{
    Common* common = Common::getInstance();
    engine::Sprite* header = ScreenHeader::add(screen, common->getText(titleText));
    // The count takes its height from the header's child named "title", so that child must exist
    // before this call.
    CharaScreen::addLabel(header, common->formatText(54, { counted, total }), 24, Vec2(1, 0.5f),
                          Vec2(header->getContentSize().width * 0.94f, header->getChildByName("title")->getPositionY()),
                          "count");
    return header;
}
