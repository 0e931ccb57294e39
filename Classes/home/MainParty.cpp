// The party on the home background, the mission button and the home guides.
#include "home/Main.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Popup.h"
#include "sskit/SS5Player.h"
#include "UD.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "home/Mission.h"
#include "home/MissionState.h"
#include "home/ScreenFrame.h"
#include "home/TutorialType2Layer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

constexpr int kCharaSSId = 4; // "chara_master"

// x and y are fractions of the visible size, z is the draw order, and a negative scaleX mirrors
// the figure.
struct Place {
    float x;
    float y;
    int z;
    float scaleX;
};

// Leader first, then members 1 to 4 in deck order; the tag is the index.
const Place kPlaces[] = {
    {0.32f, 0.51f, 8, -0.75f}, {0.68f, 0.51f, 8, 0.75f}, {0.1f, 0.66f, 6, -0.75f},
    {0.9f, 0.66f, 6, 0.75f},   {0.f, 0.f, 4, 0.75f},
};
// Must equal the number of entries in kPlaces, as it guards the index into it.
constexpr int kPlaceCount = 5;

} // namespace

void Main::setUserCharacters()
{
    Common* common = Common::getInstance();
    // The last argument is the condition text, so the ordering rides along behind it.
    auto party = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                     "deck_number > 0 ORDER BY deck_number ASC");
    // Comes before the loop, which then sets SSID in single entries of mUserCharaStatuses.
    common->setUserCharaStatuses();
    Common::Table master = common->getCSV("chara_master");
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    int member = 1;
    for (auto& row : party) {
        const bool leader = row["leader_flag"] == 1;
        // The leader takes slot 0 wherever it stands in deck order, and the others fill the slots
        // from 1. Deck order A, B (leader), C puts A in slot 1, B in 0 and C in 2. Without a
        // leader row, slot 0 stays empty.
        const int slot = leader ? 0 : member;
        if (!leader)
            ++member;
        // Skips rather than stops, because the leader may still follow in a later row.
        if (slot >= kPlaceCount)
            continue;
        std::string id = CharaFigure::resolveId(Common::cell(master, row["chara_id"] - 1, kCharaSSId));
        if (id == "0")
            common->mUserCharaStatuses[slot]["SSID"] = 0;
        ss::Player* figure = CharaFigure::createStanding(id);
        const Place& place = kPlaces[slot];
        figure->setScale(0.75f);
        figure->setPosition(slot == 4 ? Vec2(0, 0) : Vec2(visible.width * place.x, visible.height * place.y));
        // Set after setScale, which would otherwise overwrite it and undo the mirroring.
        figure->setScaleX(place.scaleX);
        addChild(figure, place.z, slot);
    }
}

int Main::getUnreceivedMissionRewardCount()
{
    Common* common = Common::getInstance();
    Common::Table missions = common->getCSV("mission_master");
    int count = 0;
    // Each claimable mission adds 1 and any other adds 0.
    for (int row = 0; row < static_cast<int>(missions.size()); ++row)
        count += MissionState::read(common->cellInt(missions, row, 0)).claimable;
    return count;
}

void Main::setMissionButton()
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Button* button = ArenaWidgets::button("btn_main_mission.png", [] {
        ScreenFrame::fadeTo(Mission::createScene());
    });
    button->setPosition(Vec2(visible.width * 0.86f, visible.height * 0.905f));
    addChild(button, 100, MISSION_TAG);
    button->setName("missionButton");
    const int waiting = getUnreceivedMissionRewardCount();
    if (waiting == 0)
        return;
    engine::Label* label = Popup::makeLabel(std::to_string(waiting), 20);
    // Anchored at its right edge, so a longer count grows to the left.
    label->setAnchorPoint(Vec2(1, 0.5f));
    const Size size = button->getContentSize();
    label->setPosition(size.width * 0.285f, size.height * 0.5f);
    button->addChild(label, 0, "count");
}

// Picks at most one guide. With TutorialIDType2 at 2 it is type 2, step 2; at 4 with
// TutorialIDType3 at 1 it is type 3, step 1; at 4 with any other TutorialIDType3 there is none.
void Main::checkTutorial()
{
    Common* common = Common::getInstance();
    int type = 0;
    int step = 0;
    // A counter of 0 has never been started (no tutorial draw yet): no guide of that kind.
    const int home = UD::loadInt("TutorialIDType2");
    if (home >= 1 && home <= 3) {
        common->updateTutorialIDType2(home);
        type = 2;
        step = home;
    } else if (home > 3 && UD::loadInt("TutorialIDType3") == 1) {
        common->updateTutorialIDType3(1);
        type = 3;
        step = 1;
    }
    if (type == 0)
        return;
    // A repeated call replaces the guide instead of adding a second one.
    removeChildByTag(GUIDE_TAG);
    if (auto* guide = TutorialType2Layer::create(type, step))
        addChild(guide, OVERLAY_Z, GUIDE_TAG);
}
