/*
 * Builds the skill window of one party member and handles its touches. setSkills lays out the
 * cells and the back button, onSkillButton turns a touch into a detail view or a skill use, and
 * closeSkillWindow takes the list down. A use stores the skill index and then calls useSkill,
 * which reads it from there. The cells show the counter as it was at opening, so onSkillButton
 * checks the member again before it starts anything.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "battle/SkillCells.h"
#include "battle/rules/SkillChoice.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "sskit/Player.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kPerRow = 5;

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

} // namespace

void Fight::setSkills(int slot)
{
    auto* common = Common::getInstance();
    // One skill, one cost: only a living member that is not acting, in the player's input.
    if (currentTurnType != 0 || !checkAlive(true, slot) || mUserCharaBusyFlags[slot]) {
        // A slot of -1 means that no member's window is open.
        mSkillWindowSlot = -1;
        mSkillWindowOpen = false;
        moveFramesBack();
        return;
    }
    if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") >= 3 && UD::loadInt("TutorialIDType5") == 1) {
        common->updateTutorialIDType5(1);
        showTutorial(5, 1);
    }
    hideIcon();
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* list = ui::ListView::create();
    list->setDirection(ui::UiScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(8);
    list->setContentSize(Size(visible.width, visible.height * 0.54f));
    list->setAnchorPoint(Vec2(0.5f, 1.0f));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.54f));
    addChild(list, 103, "skillsList");
    auto* item = ui::Layout::create();
    item->setContentSize(Size(visible.width, visible.height * 0.54f));
    list->pushBackCustomItem(item);

    Label* counterLabel = skillCounterLabel(slot);
    const int counter = counterLabel && checkAlive(true, slot) ? readInt(counterLabel->getString()) : 0;

    const auto& skills = common->mUserCharaSkills[slot];
    const int n = static_cast<int>(skills.size());
    // The entry index is row * 5 + col, so entry 7 sits in row 1, column 2. Six entries give two
    // rows, because row 1 starts at entry 5, which is still below 6.
    for (int row = 0; row * kPerRow < n; ++row)
        for (int col = 0; col < kPerRow; ++col) {
            const int entry = row * kPerRow + col;
            if (entry >= n)
                break;
            // An entry with skillID 0 gets no cell, and the entries after it keep their own
            // places.
            if (readInt(skills[static_cast<std::size_t>(entry)].at("skillID")) != 0)
                addSkillCell(item, slot, entry, row, col, counter);
        }

    auto* footer = Sprite::create("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 0);
    addChild(footer, 103, TAG_SKILL_FOOTER);
    auto* back = FightWidgets::button("btn_back.png", "", [this] {
        Sound::playSE("se_touch");
        // The footer is not part of the list, so closeSkillWindow does not remove it and it has to
        // go separately.
        removeChildByTag(TAG_SKILL_FOOTER);
        closeSkillWindow();
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 4) {
            Common::getInstance()->updateTutorialIDType4(4);
            showTutorial(4, 4);
        }
    });
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(0, footer->getContentSize().height * 0.5f));
    footer->addChild(back, 0, "back");
}

void Fight::addSkillCell(Node* item, int slot, int entry, int row, int col, int counter)
{
    auto* common = Common::getInstance();
    const auto& skill = common->mUserCharaSkills[slot][static_cast<std::size_t>(entry)];
    const Common::Table master = common->getCSV("skill_master");
    // Skill ids count from 1 and the table's rows from 0, hence the id - 1 in the lookups below.
    const int id = readInt(skill.at("skillID"));
    const float width = item->getContentSize().width;
    // Row 0 starts with entry 1: the basic attack takes no cell.
    const int place = row == 0 ? col - 1 : col;
    // Five columns, each a fifth of the width, with cells centred in them. Entry 1 lands at 0.1 of
    // the width and y 540; entry 5, first in row 1, at the same x and y 420. Row 0 therefore holds
    // up to four cells and later rows up to five.
    const Vec2 at(place * 0.2f * width + 0.1f * width, 540.0f - 120.0f * row);

    auto* button = SkillCells::addButton(item, Common::cell(master, id - 1, SkillMaster::Category),
                                         Common::cell(master, id - 1, SkillMaster::Icon), at);
    SkillCells::addName(item, skill, at);
    auto* points = FightWidgets::label(common->formatText(102, { skill.at("needNum") }), 16, 3);
    points->setPosition(at.x, at.y - 65);
    // Red marks a cost the member cannot pay; a cost equal to the counter keeps the normal colour.
    if (readInt(skill.at("needNum")) > counter)
        points->setColor(Color3B(255, 0, 0));
    item->addChild(points, 1, "skillPoints");
    SkillCells::addUses(item, skill, common->cellInt(master, id - 1, SkillMaster::Target), at);

    const bool usable = SkillChoice::isUsable(skillEntries(true, slot)[static_cast<std::size_t>(entry)], counter,
                                              skillSeals(true, slot));
    // The window's rule: a cleared bright flag marks a usable skill.
    button->setBright(!usable);
    button->addTouchEventListener([this, slot, entry, button](Ref*, ui::Widget::TouchEventType type) {
        onSkillButton(slot, entry, button, static_cast<int>(type));
    });
}

// A press starts the detail timer, and a release either ends the detail or uses the skill. A touch
// that is cancelled only ends the detail.
void Fight::onSkillButton(int slot, int entry, ui::Button* button, int phase)
{
    const auto type = static_cast<ui::Widget::TouchEventType>(phase);
    if (type == ui::Widget::TouchEventType::BEGAN) {
        setSkillDetail(slot, entry);
        return;
    }
    if (type == ui::Widget::TouchEventType::CANCELED) {
        unsetSkillDetail();
        return;
    }
    // The order counts: unsetSkillDetail runs on every ended touch, and when it returns true that
    // release is spent on the detail and does not also use the skill. A bright button is one that
    // was not usable at opening.
    if (type != ui::Widget::TouchEventType::ENDED || unsetSkillDetail() || button->isBright())
        return;
    // The member may have fallen, started acting or lost the turn since the window opened.
    if (currentTurnType != 0 || !checkAlive(true, slot) || mUserCharaBusyFlags[slot])
        return;
    Sound::playSE("se_touchskill");
    mAutoFightDoing = true;
    // Set before the skill starts, so another release for this member is refused until endAction
    // clears the flag.
    mUserCharaBusyFlags[slot] = true;
    passTurnAfter(5.01f, false);
    if (Node* gauge = getChildByTag(TAG_MP_GAUGE + slot))
        if (auto* mp = gauge->getChildByName<ProgressTimer*>("timerMP"))
            mp->setPercentage(0);
    // useSkill takes the skill from this index, so it must be stored before the call below.
    Common::getInstance()->mUserCharaSkillIndex[slot] = entry;
    showIcon();
    useSkill(true, slot, 0);
    if (Node* body = getChildByTag(slot))
        if (Node* select = body->getChildByName("selectBG"); select && select->isVisible())
            select->setVisible(false);
    removeChildByTag(TAG_SKILL_FOOTER);
    closeSkillWindow();
}

void Fight::closeSkillWindow()
{
    // The frames are moved back only if a list was really open; the slot, the flag and the icons
    // are reset either way.
    if (Node* list = getChildByName("skillsList")) {
        removeChild(list);
        moveFramesBack();
    }
    mSkillWindowSlot = -1;
    mSkillWindowOpen = false;
    showIcon();
}

void Fight::setSkillDetail(int slot, int entry)
{
    // Entry 0, the basic attack, has no detail to show.
    if (entry == 0)
        return;
    // Captures the slot and entry numbers, not the skill itself, so the list is read when the
    // timer fires.
    SkillCells::startDetailTimer(this, [this, slot, entry] { showSkillDetail(slot, entry); });
}

void Fight::showSkillDetail(int slot, int entry)
{
    auto* common = Common::getInstance();
    SkillCells::showDetail(this, common->mUserCharaSkills[slot][static_cast<std::size_t>(entry)],
                           common->getCSV("skill_master"));
    if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") >= 3 && UD::loadInt("TutorialIDType5") == 2) {
        common->updateTutorialIDType5(2);
        showTutorial(5, 2);
    }
}

bool Fight::unsetSkillDetail()
{
    if (!SkillCells::stopDetail(this))
        return false;
    // The mode is tested first, so outside stage mode the tutorial progress is not touched.
    if (mBattleMode == MODE_STAGE && Common::getInstance()->updateTutorialID(9))
        checkTutorial(false);
    return true;
}
