/*
 * Runs the battle scene for the stage, arena and auto arena modes. init() builds the background,
 * header, fighters and footer; after that the clock, update(), fills one gauge per living
 * combatant. A gauge that reaches 100 stops the clock and starts that combatant's turn: its
 * statuses are handled first, then it acts by itself or, for a party member without auto mode, its
 * skill list opens. mSkillWindowSlot remembers whose list that is, so the auto button can finish
 * the turn. The party's speeds and statuses live in Common, the enemies' in this layer.
 */
#include "battle/Battle.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "character/StatusLayer.h"
#include "home/HelpLayer.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Seams.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

#include <algorithm>

using namespace engine;

namespace {

Size visibleSize()
{
    return Director::getInstance()->getVisibleSize();
}

std::string stageMasterTable()
{
    return Common::getInstance()->mStageType == 2 ? "spstage_master" : "stage_master";
}

// Column `column` of the current stage's master row; empty without one.
std::string stageCell(int column)
{
    auto* common = Common::getInstance();
    // stageMasterTable() treats every type but 2 as an ordinary stage, so any other type has to be
    // turned away here.
    if (common->mStageType != 1 && common->mStageType != 2)
        return "";
    const Common::Table master = common->getCSV(stageMasterTable());
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID)
            return Common::cell(master, row, column);
    return "";
}

// Null when the place has no holder or the holder no "timerMP" bar, which lets callers walk all
// places and skip the vacant ones.
ProgressTimer* gaugeBar(Node* layer, int tag)
{
    Node* holder = layer->getChildByTag(tag);
    return holder ? dynamic_cast<ProgressTimer*>(holder->getChildByName("timerMP")) : nullptr;
}

} // namespace

Scene* Battle::createScene(int mode)
{
    auto* scene = Scene::create();
    scene->setName("Battle");
    // When the layer cannot be built, the caller still gets a scene, only an empty one.
    if (auto* layer = create(mode))
        scene->addChild(layer);
    return scene;
}

Battle* Battle::create(int mode)
{
    auto* layer = new Battle();
    if (!layer->init(mode)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Battle::~Battle() = default;

bool Battle::init(int mode)
{
    if (!Layer::init())
        return false;
    // Has to come before the set-up calls below, since setBG() and setHeader() choose by the mode.
    mBattleMode = mode;
    // The remainder is 0 to 2, so one of the tracks bgm_boss_1 to bgm_boss_3 plays.
    Sound::playBGM("bgm_boss_" + std::to_string(engine::arc4random() % 3 + 1));
    setBG();
    setHeader();
    setUserCharacters();
    setEnemyCharacters();
    operateItems();
    operateAbilities();
    setFooter();
    if (mode == MODE_STAGE && UD::loadInt("TutorialID") == 13)
        checkTutorial(false);
    return true;
}

void Battle::setBG()
{
    auto* common = Common::getInstance();
    const Size visible = visibleSize();
    std::string picture;
    if (mBattleMode == MODE_STAGE) {
        picture = "bg/bg_" + stageCell(StageMaster::Background) + ".png";
    } else {
        const int day = UD::loadInt("DayOfWeekID");
        // Only arena mode 1 with a stored day has a picture per day: day 3 gives
        // bg_arena_daily3.png, while day 0 falls back to the common one.
        picture = common->mArenaMode == 1 && day != 0 ? "bg_arena_daily" + std::to_string(day) + ".png" : "bg_arena.png";
    }
    auto* bg = Sprite::create(picture);
    bg->setAnchorPoint(Vec2(0, 0));
    addChild(bg, 0);

    auto* memberFrame = Sprite::create("frame_skill_chara.png");
    memberFrame->setAnchorPoint(Vec2(0, 0));
    memberFrame->setPosition(0, 152);
    addChild(memberFrame, 0, TAG_SKILL_FRAME);

    auto* skillFrame = Sprite::create("frame_skill.png");
    skillFrame->setAnchorPoint(Vec2(0.5f, 0));
    skillFrame->setPosition(visible.width * 0.5f, 100);
    addChild(skillFrame, 0);

    auto* list = ui::PageView::create();
    list->setDirection(ui::UiScrollView::Direction::HORIZONTAL);
    list->setBounceEnabled(true);
    list->setContentSize(Size(540, 130));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(visible.width * 0.5f, 108));
    addChild(list, 102, TAG_SKILL_LIST);

    // The auto arena is on auto from the start and returns before setAutoButton(), so this mode
    // has no button to turn it off.
    if (mBattleMode == MODE_ARENA_AUTO) {
        mAutoModeFlag = true;
        schedule(schedule_selector(Battle::updateArenaAutoBattle));
        common->startFever();
        return;
    }
    setAutoButton();
}

void Battle::setAutoButton()
{
    const Size visible = visibleSize();
    auto* autoButton = FightWidgets::button("btn_auto.png", "", [this] { onAutoButton(); });
    autoButton->loadTextures("btn_auto.png", "btn_auto_no.png", "");
    autoButton->setPosition(Vec2(visible.width * 0.897f, visible.height * 0.232f));
    addChild(autoButton, 102, "autoButton");
}

void Battle::onAutoButton()
{
    Sound::playSE("se_touch");
    mAutoModeFlag = !mAutoModeFlag;
    if (auto* button = dynamic_cast<ui::Button*>(getChildByName("autoButton"))) {
        // The two pictures trade places, so the pressed look previews the state a touch leads to.
        if (mAutoModeFlag)
            button->loadTextures("btn_auto_no.png", "btn_auto.png", "");
        else
            button->loadTextures("btn_auto.png", "btn_auto_no.png", "");
    }
    auto* list = static_cast<ui::PageView*>(getChildByTag(TAG_SKILL_LIST));
    // Pages in the list mean that a party member's turn is waiting for a choice; without them the
    // flag alone changes and takes effect at the next full gauge.
    if (mAutoModeFlag && list && list->getPageCount() > 0) {
        // The member whose list is open picks by itself now.
        const int slot = mSkillWindowSlot;
        // The slot is copied first, so whatever closing does to mSkillWindowSlot cannot change who
        // acts.
        closeSkillWindow();
        autoUseSkill(true, slot);
        // runGauges() left this gauge full when it opened the list, so it is emptied here, once
        // the turn is used.
        if (ProgressTimer* gauge = gaugeBar(this, TAG_GAUGE + slot))
            gauge->setPercentage(0);
    }
    if (mBattleMode == MODE_STAGE && mAutoModeFlag && Common::getInstance()->updateTutorialID(10))
        checkTutorial(true);
}

void Battle::setHeader()
{
    auto* common = Common::getInstance();
    const Size visible = visibleSize();
    auto* header = Sprite::create("header.png");
    header->setPosition(visible.width * 0.5f, visible.height * 0.96f);
    addChild(header, 100, "headerBG");
    const Size size = header->getContentSize();

    auto addLabel = [&](const std::string& text, float fontSize, Vec2 anchor, Vec2 place) {
        auto* label = FightWidgets::label(text, fontSize, 3);
        label->setAnchorPoint(anchor);
        label->setPosition(place);
        header->addChild(label);
        return label;
    };
    const Vec2 left(0, 0.5f);
    if (mBattleMode == MODE_STAGE) {
        addLabel(common->formatText(1, { common->mStageID }), 20, left, Vec2(size.width * 0.06f, size.height * 0.9f));
        addLabel(stageCell(StageMaster::Name), 24, left, Vec2(size.width * 0.06f, size.height * 0.5f));
    } else {
        addLabel(common->formatText(35, { common->getCurrentArenaRound() }), 24, left,
                 Vec2(size.width * 0.06f, size.height * 0.5f));
    }
    // The same text 60 and value as in AutoBattleBudget::spend(), so the label reads alike before
    // the first countdown.
    if (mBattleMode == MODE_ARENA_AUTO)
        addLabel(common->formatText(60, { static_cast<double>(common->mAutoBattleSeconds) }), 24, Vec2(0.5f, 0.5f),
                 Vec2(size.width * 0.5f, size.height * 0.5f))
            ->setName("autoBattleSecondsText");

    auto addButton = [&](const std::string& picture, float x, const std::string& name, std::function<void()> pressed) {
        // Captures pressed by value because the button's callback outlives this call of
        // setHeader().
        auto* button = FightWidgets::button(picture, "", [pressed] {
            Sound::playSE("se_touch");
            pressed();
        });
        button->setPosition(Vec2(size.width * x, size.height * 0.5f));
        header->addChild(button, 0, name);
        return button;
    };
    if (mBattleMode != MODE_ARENA_AUTO)
        addButton("btn_gobuff.png", 0.583f, "statusButton", [this] {
            if (auto* layer = StatusLayer::create())
                addChild(layer, Z_OVERLAY);
        });
    const int page = mBattleMode == MODE_STAGE ? 10 : mBattleMode == MODE_ARENA ? 11 : 12;
    addButton("btn_gohelp.png", 0.67f, "helpButton", [this, page] {
        if (auto* layer = HelpLayer::create(page))
            addChild(layer, Z_OVERLAY);
    });
    addButton("btn_escape.png", 0.83f, "escapeButton", [this, header] {
        // Disabled at once, so a second touch cannot end the battle again.
        if (auto* self = dynamic_cast<ui::Button*>(header->getChildByName("escapeButton")))
            self->setEnabled(false);
        setVictoryOrDefeat(false, true);
    });
}

// True when the touch hit the area, whether it set or cleared the target.
bool Battle::onEnemyTouched(Touch* touch, Node* area, int index)
{
    // The bounding box is in the coordinates of the area's parent, so the touch is converted to
    // this layer's space; that fits only areas added directly to the layer.
    if (!area->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
        return false;
    Sound::playSE("se_touch");
    removeChildByTag(TAG_TARGET_MARK);
    // Touching the current target again clears it; -1 stands for no target, and the mark is
    // already gone by then.
    if (mTargetEnemyIndex == index) {
        mTargetEnemyIndex = -1;
        return true;
    }
    mTargetEnemyIndex = index;
    auto* mark = Sprite::create("target.png");
    mark->setScale(0.5f);
    mark->setPosition(area->getPosition());
    addChild(mark, 106, TAG_TARGET_MARK);
    mark->runAction(Animations::battleTargetAction());
    if (mBattleMode == MODE_STAGE && Common::getInstance()->updateTutorialID(13))
        checkTutorial(true);
    return true;
}

// The result is the seconds a gauge takes to fill. For a speed of 8, rate 100 keeps 8, rate 200
// halves it to 4, and rate 50 gives a factor of 1.5 and so 12.
float Battle::gaugeSpeed(float speed, int rate)
{
    const double factor = rate > 100 ? 1.0 / (rate * 0.01) : (200 - rate) * 0.01;
    return static_cast<float>(speed * factor);
}

// Yields 0 to 90, so no gauge starts full: a draw of 200 gives 18, and draws from 2^31 up read as
// negative and give 0.
float Battle::gaugeStart(uint32_t draw)
{
    // The draw read signed: a negative remainder starts the gauge empty.
    return static_cast<float>(std::max(0, static_cast<int32_t>(draw) % 91));
}

void Battle::startClock()
{
    // Safe to call repeatedly, as a running clock is not scheduled twice; while mIconShowFlag is
    // off the call does nothing.
    if (mIconShowFlag && !isScheduled(schedule_selector(Battle::update)))
        schedule(schedule_selector(Battle::update));
}

void Battle::update(float dt)
{
    // The party goes first, and a party turn skips the enemies for this frame, so their gauges do
    // not advance while someone else's turn begins.
    if (!runGauges(true, dt))
        runGauges(false, dt);
}

// True when a turn began; the places after that one then miss this frame's advance. Lower places
// therefore win when several gauges fill together.
bool Battle::runGauges(bool isParty, float dt)
{
    auto* common = Common::getInstance();
    const int side = isParty ? SIDE_PARTY : SIDE_ENEMY;
    for (int index = 0; index < PLACES; ++index) {
        ProgressTimer* gauge = gaugeBar(this, (isParty ? TAG_GAUGE : TAG_ENEMY_GAUGE) + index);
        if (!gauge || !checkAlive(isParty, index))
            continue;
        auto& speeds = isParty ? common->mUserCharaSpeeds[index] : mEnemyCharaSpeeds[index];
        auto& rates = isParty ? common->mUserCharaSkillBDRates[index] : mEnemyCharaSkillBDRates[index];
        // Without an entry 5 the rate is the neutral 100. Reading rates[5] directly would insert a
        // 0, which doubles the filling time.
        const float speed = gaugeSpeed(speeds["currentSpeed"], rates.count(5) ? rates[5] : 100);
        // At a speed of 8, a frame of 0.016 s adds 0.2 percent.
        gauge->setPercentage(gauge->getPercentage() + 100.0f / speed * dt);
        if (gauge->getPercentage() < 100)
            continue;

        // Stops every gauge, so nobody else's turn can come up during this one.
        unschedule(schedule_selector(Battle::update));
        // Read before the statuses are worked and their turns reduced, so the turn is judged by
        // the state in which it began.
        const bool movable = checkMovable(side, index);
        auto& turns = isParty ? common->mUserCharaSkillStatus[index] : mEnemyCharaSkillStatus[index];
        for (int status = 1; status <= 10; ++status)
            if (turns[status] > 0)
                operateStatusSkill(side, index, status);
        reduceSkillBDTurns(side, index);
        // A status may have killed the combatant. Its turn is then void: the clock starts again
        // and the loop goes on to the next place.
        if (!checkAlive(isParty, index)) {
            startClock();
            continue;
        }
        // A combatant that cannot move loses its turn: the gauge starts over, and the clock is
        // restarted right here because no action follows.
        if (!movable) {
            gauge->setPercentage(0);
            startClock();
        } else if (!isParty || mAutoModeFlag) {
            autoUseSkill(isParty, index);
            gauge->setPercentage(0);
        } else {
            // The gauge stays full while the list is open; onAutoButton() uses the slot to find it
            // if the player switches to auto meanwhile.
            mSkillWindowSlot = index;
            setSkills(index);
        }
        return true;
    }
    return false;
}
