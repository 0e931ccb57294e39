/*
 * Runs the window in which a party member picks a skill. setSkills fills the page view with cells,
 * adds the arrows and raises the frame with the member's face; addSkillCell ties each button to
 * onSkillButton. There a touch first starts the detail popup's timer, and its release either ends
 * the popup or uses the skill: the window closes, the gauge empties and useSkill takes over. The
 * page view and the frame belong to the layer and are found by tag each time, while the arrows and
 * the cells are built anew at each opening.
 */
#include "battle/Battle.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "battle/SkillCells.h"

#include "Animations.h"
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
#include "engine/ui/PageView.h"
#include "sskit/Player.h"

using namespace engine;

namespace {

const char* const kLeftArrow = "skillLeftArrow";
const char* const kRightArrow = "skillRightArrow";
// The skill-chara frame rests here and rises by 95 while a member picks.
const Vec2 kFrameRest(0, 152);
const Vec2 kFrameRaised(0, 247);

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

ui::PageView* skillPages(Node* layer)
{
    return dynamic_cast<ui::PageView*>(layer->getChildByTag(Battle::TAG_SKILL_LIST));
}

} // namespace

// Can be called while an earlier window is still up or closing: pages, arrows and the face are
// removed before new ones are added. Without the page view nothing is opened.
void Battle::setSkills(int slot)
{
    auto* common = Common::getInstance();
    ui::PageView* view = skillPages(this);
    if (!view)
        return;
    view->removeAllPages();
    const auto& skills = common->mUserCharaSkills[slot];
    const int n = static_cast<int>(skills.size());
    // Rounds up, so a last page that is only partly filled still counts; no skills give no pages.
    const int pages = (n + SKILLS_PER_PAGE - 1) / SKILLS_PER_PAGE;
    for (int p = 0; p < pages; ++p) {
        auto* page = ui::Layout::create();
        page->setContentSize(view->getContentSize());
        for (int col = 0; col < SKILLS_PER_PAGE && p * SKILLS_PER_PAGE + col < n; ++col)
            addSkillCell(page, slot, p * SKILLS_PER_PAGE + col, col);
        view->addPage(page);
    }

    const Size visible = Director::getInstance()->getVisibleSize();
    // Removed by name first, or a second opening would stack another pair on the old one.
    removeChildByName(kLeftArrow);
    removeChildByName(kRightArrow);
    auto* left = FightWidgets::button("btn_left.png", "", [this] { turnSkillPage(-1); });
    left->setAnchorPoint(Vec2(0, 0.5f));
    left->setPosition(Vec2(visible.width * 0.01f, visible.height * 0.15f));
    // The view opens on its first page, so there is nothing to the left, and to the right only
    // with a second page.
    left->setVisible(false);
    addChild(left, 103, kLeftArrow);
    auto* right = FightWidgets::button("btn_right.png", "", [this] { turnSkillPage(1); });
    right->setAnchorPoint(Vec2(1, 0.5f));
    right->setPosition(Vec2(visible.width * 0.99f, left->getPositionY()));
    right->setVisible(pages > 1);
    addChild(right, 103, kRightArrow);

    // A member's body has its slot as tag. The win pose plays once at double speed, and
    // ssCallbackSetSkillsWinEnd brings back the normal speed.
    if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot))) {
        body->setPlayEndCallback([this](ss::Player* player) { ssCallbackSetSkillsWinEnd(player); });
        body->play(actorAnimation(true, slot, "win"), 1, 0);
        body->setStep(2.0f);
    }

    if (Node* frame = getChildByTag(TAG_SKILL_FRAME)) {
        // A frame still moving from the last pick starts from its rest.
        frame->stopAllActions();
        frame->setPosition(kFrameRest);
        // Stopping the actions above also drops the removal that closeSkillWindow had queued for
        // this node, so it is done here.
        frame->removeChildByName("rarityBG");
        auto& stats = common->mUserCharaStatuses[slot];
        auto* rarity = Sprite::create("box/box_rare_" + std::to_string(stats["rarity"]) + ".png");
        rarity->setScale(0.55f);
        rarity->setPosition(frame->getContentSize().width * 0.5f, frame->getContentSize().height * 0.44f);
        frame->addChild(rarity, 0, "rarityBG");
        const Size box = rarity->getContentSize();
        auto* face = Sprite::create("chara/" + std::to_string(stats["charaIconID"]) + ".png");
        face->setPosition(box.width * 0.5f, box.height * 0.5f);
        rarity->addChild(face, 0, "charaIcon");
        // Attribute 0 has no picture.
        if (stats["attributeID"] != 0) {
            auto* attribute = Sprite::create("box/box_zokusei_" + std::to_string(stats["attributeID"]) + ".png");
            attribute->setPosition(box.width * 0.5f, box.height * 0.5f);
            rarity->addChild(attribute, 0, "attribute");
        }
        // The label hangs under a node scaled by 0.55, so its size is divided by that: about 36.4
        // here shows as 20.
        auto* level = FightWidgets::label(common->formatText(34, { stats["level"] }), 20 / 0.55f, 3);
        level->setPosition(box.width * 0.5f, 14);
        rarity->addChild(level, 1, "level");
        frame->runAction(Animations::skillCharaFrameAction(true));
    }
    const int tutorial = UD::loadInt("TutorialID");
    if (mBattleMode == MODE_STAGE && (tutorial == 8 || tutorial == 9))
        checkTutorial(false);
}

void Battle::addSkillCell(Node* page, int slot, int entry, int col)
{
    auto* common = Common::getInstance();
    const auto& skill = common->mUserCharaSkills[slot][static_cast<std::size_t>(entry)];
    const Common::Table master = common->getCSV("skill_master");
    // Skill ids count from 1 and the master's rows from 0, so id 7 is row 6. Id 0 is the basic
    // attack and has no row, which is why each lookup by id - 1 below is kept from it.
    const int id = readInt(skill.at("skillID"));
    const Size size = page->getContentSize();
    // Each cell is centred in a fifth of the page's width: col 0 at 10 %, col 2 at 50 %, col 4 at
    // 90 %.
    const Vec2 at(col * 0.2f * size.width + 0.1f * size.width, 0.5f * size.height);
    // The basic attack has a cell of its own here, with the pictures of "0" and no uses line.
    auto* button = SkillCells::addButton(page, id == 0 ? "0" : Common::cell(master, id - 1, SkillMaster::Category),
        id == 0 ? "0" : Common::cell(master, id - 1, SkillMaster::Icon), at);
    SkillCells::addName(page, skill, at);
    if (id != 0)
        SkillCells::addUses(page, skill, common->cellInt(master, id - 1, SkillMaster::Target), at);
    // A sealed or used up entry takes no touch, yet setBright keeps its picture as bright as the
    // others. It has to come after setEnabled, which may dim the button.
    if (!SkillChoice::isSelectable(skillEntries(true, slot)[static_cast<std::size_t>(entry)], skillSeals(true, slot))) {
        button->setEnabled(false);
        button->setBright(true);
    }
    button->addTouchEventListener([this, slot, entry](Ref*, ui::Widget::TouchEventType type) {
        onSkillButton(slot, entry, static_cast<int>(type));
    });
}

// Touches that only move fall through to the ENDED test and change nothing.
void Battle::onSkillButton(int slot, int entry, int phase)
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
    // A release that ends an open detail was meant for reading, so it does not use the skill. The
    // call stands second in the test so that only a release gets to it.
    if (type != ui::Widget::TouchEventType::ENDED || unsetSkillDetail())
        return;
    // The window may have been taken over by auto play since it opened.
    if (mSkillWindowSlot != slot || mActingTag >= 0)
        return;
    Sound::playSE("se_touchskill");
    // The order counts: closing removes the cells, the pressed one included, and the index must be
    // stored before useSkill reads it. slot and entry are plain copies, so they outlast the cells.
    closeSkillWindow();
    if (Node* holder = getChildByTag(TAG_GAUGE + slot))
        if (auto* gauge = holder->getChildByName<ProgressTimer*>("timerMP"))
            gauge->setPercentage(0);
    Common::getInstance()->mUserCharaSkillIndex[slot] = entry;
    useSkill(true, slot);
    if (mBattleMode == MODE_STAGE && Common::getInstance()->updateTutorialID(8))
        checkTutorial(true);
}

void Battle::closeSkillWindow()
{
    if (ui::PageView* view = skillPages(this))
        view->removeAllPages();
    removeChildByName(kLeftArrow);
    removeChildByName(kRightArrow);
    // The member picks no more: its selection frame goes too.
    if (Node* body = mSkillWindowSlot >= 0 ? getChildByTag(mSkillWindowSlot) : nullptr)
        if (Node* select = body->getChildByName("selectBG"); select && select->isVisible())
            select->setVisible(false);
    if (Node* frame = getChildByTag(TAG_SKILL_FRAME)) {
        frame->stopAllActions();
        // Without "rarityBG" the frame is already down, and lowering it again would make it jump
        // up first.
        if (!frame->getChildByName("rarityBG"))
            return;
        frame->setPosition(kFrameRaised);
        // The face goes only after the frame has sunk, so that it moves down with it.
        frame->runAction(Sequence::create(Animations::skillCharaFrameAction(false),
            CallFunc::create([frame] { frame->removeChildByName("rarityBG"); }), nullptr));
    }
}

void Battle::turnSkillPage(int step)
{
    Sound::playSE("se_touch");
    ui::PageView* view = skillPages(this);
    if (!view || view->getPageCount() == 0)
        return;
    const long pages = static_cast<long>(view->getPageCount());
    long page = view->getCurrentPageIndex() + step;
    // Both directions stop at the ends: from page 0 a left turn stays at 0, and from page 2 of 3 a
    // right turn stays at 2. A right turn aims at page 1 or later, so a current index of -1 also
    // leads to the second page; with a single page the outer limit gives 0.
    page = step < 0 ? std::max(page, 0L) : std::min(std::max(page, 1L), pages - 1);
    view->scrollToPage(static_cast<std::size_t>(page));
    showSkillArrows(page);
}

void Battle::showSkillArrows(long page)
{
    ui::PageView* view = skillPages(this);
    const long pages = view ? static_cast<long>(view->getPageCount()) : 0;
    if (Node* left = getChildByName(kLeftArrow))
        left->setVisible(page > 0);
    // With 3 pages the right arrow shows on pages 0 and 1 and hides on 2.
    if (Node* right = getChildByName(kRightArrow))
        right->setVisible(page + 1 < pages);
}

// The pose over, the member stands again and its selection frame appears. closeSkillWindow hides
// that frame once the pick is made.
void Battle::ssCallbackSetSkillsWinEnd(ss::Player* player)
{
    player->setPlayEndCallback(nullptr);
    const int slot = player->getTag();
    player->play(actorAnimation(true, slot, "stay"), 0, 0);
    player->setStep(1.0f);
    if (Node* select = player->getChildByName("selectBG"); select && !select->isVisible())
        select->setVisible(true);
}

void Battle::setSkillDetail(int slot, int entry)
{
    // The live screen's popup, without its guide.
    if (entry != 0)
        SkillCells::startDetailTimer(this, [this, slot, entry] {
            // The skill is looked up when the timer fires, so the popup shows the list as it is
            // then.
            auto* common = Common::getInstance();
            SkillCells::showDetail(
                this, common->mUserCharaSkills[slot][static_cast<std::size_t>(entry)], common->getCSV("skill_master"));
        });
}

// The result tells onSkillButton whether a detail was ended; the tutorial moves on only in that
// case.
bool Battle::unsetSkillDetail()
{
    if (!SkillCells::stopDetail(this))
        return false;
    if (mBattleMode == MODE_STAGE && Common::getInstance()->updateTutorialID(9))
        checkTutorial(false);
    return true;
}
