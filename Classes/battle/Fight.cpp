/*
 * Sets up the live battle layer: it resets the battle's state, then builds the background, header,
 * buttons, board and characters before starting the puzzle. The battle mode decides which parts
 * appear, with the automatic arena leaving out the controls a player would press. Stage type and
 * id are copied from the database into the shared Common object first, and the later steps read
 * them from there. Widgets are added under fixed names or tags, and their touch handlers call back
 * into the layer or open overlays on it.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "battle/SettingLayer.h"
#include "character/StatusLayer.h"
#include "home/HelpLayer.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Reads one number from row 1 of "user_parameter". The fallback covers both a missing row and a
// missing column.
int userParameter(const std::string& column, int fallback)
{
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty() || !rows[0].count(column))
        return fallback;
    return rows[0][column];
}

Size visibleSize()
{
    return Director::getInstance()->getVisibleSize();
}

} // namespace

Scene* Fight::createScene(int mode)
{
    auto* scene = Scene::create();
    scene->setName("Fight");
    // When the layer fails to initialise, the scene is still returned, only without it.
    if (auto* layer = create(mode))
        scene->addChild(layer);
    return scene;
}

Fight* Fight::create(int mode)
{
    auto* layer = new Fight();
    // Until autorelease is called the layer belongs to this function, so a failed init has to
    // delete it here.
    if (!layer->init(mode)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Fight::Fight() = default;

Fight::~Fight()
{
    // Gives back the layer's own reference to the panel, if there is one.
    if (mPanelLayer)
        mPanelLayer->release();
}

void Fight::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
}

// Order matters here: the mode is stored first because the setters branch on it, and setBG must
// run before setBossButton, which looks up the stage by the type and id that setBG loads. The
// puzzle starts last, once the board, characters and touch listener are in place.
bool Fight::init(int mode)
{
    if (!Layer::init())
        return false;
    mBattleMode = mode;
    mSkillWindowSlot = -1;
    mIsHintShown = false;
    mMoveQueue.clear();
    mHintCells.clear();
    mGroupCells.clear();
    mOutlineGroup.clear();
    mOutlineVisited.clear();
    mTraceCells.clear();
    mMoveQueueIndex = 0;

    energyMax = 10.0f;
    // Takes its value from energyMax, so it has to follow that assignment.
    mSuperTimeDuration = energyMax;
    mSuperTimeElapsed = 0;
    mFeverStarted = mFeverArmed = false;
    mStageNameCardFlag = true;
    _isUsingEnergy = false;
    mUpdateBusy = false;
    mIsGroupTap = false;
    mIsTouching = mIsTouchDone = mIsMoving = false;
    mPuzzleStopped = false;
    mPuzzleRunning = false;
    currentTurnType = 0;
    mWaveEnding = false;
    currentAttackerNum = 0;
    mSuperTimeThreshold = 5.0f;

    // Both modes start equal, so no switch is pending. They must be loaded before setAutoButton,
    // which picks its look from them.
    mPuzzleAutoMode = mPuzzleAutoModeNext = UD::loadBool("PuzzleAutoMode");
    setBG();
    setHeader();
    if (mode == MODE_STAGE) {
        setBossButton();
    } else {
        // Arena battles have no boss button, so the flag that setBossButton would raise is raised
        // here at once.
        mBossFlag = true;
        // Overrides the saved setting for this battle only; nothing is written back to the stored
        // preference.
        if (mode == MODE_ARENA_AUTO)
            mPuzzleAutoMode = mPuzzleAutoModeNext = true;
    }
    if (mode != MODE_ARENA_AUTO)
        setHelpButton();
    setStatusButton();
    if (mode != MODE_ARENA_AUTO) {
        setSettingButton();
        setAutoButton();
    }
    setPuzzle();
    setUserCharacters();
    setUserCharaRunning();
    setEnemyCharacters();
    operateItems();
    operateAbilities();
    setFooter();
    // This flag lives in the shared Common object and outlasts the layer, so it is cleared before
    // the fever update is scheduled.
    Common::getInstance()->mFeverFlag = false;
    schedule(schedule_selector(Fight::updateFever));
    setIcon(0, true);
    hideIcon();
    setTouchListener();
    startPuzzle();
    return true;
}

// Type 2 is the special stages; any other value falls to the normal table. setBG and setBossButton
// both go through here, so they look up the same stage.
std::string Fight::stageMasterTable() const
{
    return Common::getInstance()->mStageType == 2 ? "spstage_master" : "stage_master";
}

// Besides drawing the background, this loads the stage type and id that the rest of the setup
// relies on, and starts the music. Both values default to 1 when the database has none.
void Fight::setBG()
{
    auto* common = Common::getInstance();
    common->mStageType = userParameter("stage_type", 1);
    common->mStageID = userParameter("stage_id", 1);
    resetStageProgress();

    std::string picture;
    if (mBattleMode == MODE_STAGE) {
        std::string background;
        std::string music;
        Common::Table master = common->getCSV(stageMasterTable());
        for (std::size_t row = 0; row < master.size(); ++row) {
            if (common->cellInt(master, static_cast<int>(row), StageMaster::Id) != common->mStageID)
                continue;
            mStageName = Common::cell(master, static_cast<int>(row), StageMaster::Name);
            background = Common::cell(master, static_cast<int>(row), StageMaster::Background);
            music = Common::cell(master, static_cast<int>(row), StageMaster::Music);
            break;
        }
        picture = "puzzle/bg/bg_" + background + ".png";
        Sound::playBGM("stage/bgm_stage_" + music);
    } else {
        if (common->mArenaMode == 1) {
            // A stored day of 3 gives "bg_arena_daily3.png"; 0 means no day is set and falls back
            // to the plain arena picture.
            int day = UD::loadInt("DayOfWeekID");
            picture = day != 0 ? "puzzle/bg/bg_arena_daily" + std::to_string(day) + ".png" : "puzzle/bg/bg_arena.png";
        } else if (common->mArenaMode == 3) {
            picture = "puzzle/bg/bg_arena_vs.png";
        } else {
            picture = "puzzle/bg/bg_arena.png";
        }
        // The remainder is 0 to 2, so the track number is 1 to 3. It is kept in a member so that
        // the chosen track stays known after this call.
        mArenaBGMNo = static_cast<int>(engine::arc4random() % 3) + 1;
        Sound::playBGM("bgm_boss_" + std::to_string(mArenaBGMNo));
    }

    // These are x positions despite the name: the second copy starts one screen width to the right
    // of the first, so the pair lies side by side.
    const float tops[] = { 0, visibleSize().width };
    const int tags[] = { TAG_BG_LEFT, TAG_BG_RIGHT };
    for (int i = 0; i < 2; ++i) {
        auto* bg = Sprite::create(picture);
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setPosition(tops[i], 686);
        addChild(bg, 0, tags[i]);
    }
}

void Fight::setHeader()
{
    const Size visible = visibleSize();
    auto* header = Sprite::create("puzzle/header.png");
    header->setPosition(visible.width * 0.5f, visible.height * 0.97f);
    header->setScale(0.75f);
    addChild(header, 100, "headerBG");
    const float headerWidth = header->getContentSize().width;

    struct Currency {
        const char* name;
        const char* picture;
        float x;      // of the header's width
        float labelX; // of the frame's width
    };
    const Currency currencies[] = { { "coin", "header_frame_coin.png", 0.76f, 0.77f },
                                    { "diamond", "header_frame_jewel.png", 0.53f, 0.692f } };
    for (const Currency& currency : currencies) {
        auto* frame = Sprite::create(currency.picture);
        // The frames are children of the layer, not of the header, so their positions are layer
        // coordinates and the header's scale does not affect them.
        frame->setPosition(headerWidth * currency.x, visible.height * 0.97f);
        frame->setScale(0.75f);
        addChild(frame, 100, std::string(currency.name) + "BG");
        auto* amount = FightWidgets::label(std::to_string(userParameter(currency.name, 0)), 24, 3);
        // Right-aligned, so a growing amount extends to the left inside its frame.
        amount->setAnchorPoint(Vec2(1.0f, 0.5f));
        const Size frameSize = frame->getContentSize();
        // Placed in the frame's unscaled size, because as a child the label is shrunk along with
        // the frame.
        amount->setPosition(frameSize.width * currency.labelX, frameSize.height * 0.5f);
        frame->addChild(amount, 0, currency.name);
        if (std::string(currency.name) == "coin")
            frame->setTag(TAG_COIN_FRAME);
    }

    // An automatic arena battle gets the header and currencies but no way to retreat.
    if (mBattleMode == MODE_ARENA_AUTO)
        return;
    auto* retreat = FightWidgets::button("btn_popupclose.png", "", [this] {
        Sound::playSE("se_touch");
        // Retreating uses the same ending routine as a lost battle, with the second argument set
        // to true.
        setVictoryOrDefeat(false, true);
    });
    retreat->setPosition(Vec2(visible.width * 0.048f, visible.height * 0.97f));
    retreat->setScale(0.7f);
    addChild(retreat, 100, "retreatButton");
}

// Can be called again when progress changes: the old button and label are removed by tag before
// new ones are added, so they do not pile up.
void Fight::setBossButton()
{
    auto* common = Common::getInstance();
    const Size visible = visibleSize();
    Common::Table master = common->getCSV(stageMasterTable());
    int waves = 0;
    for (std::size_t row = 0; row < master.size(); ++row) {
        if (common->cellInt(master, static_cast<int>(row), StageMaster::Id) == common->mStageID) {
            waves = common->cellInt(master, static_cast<int>(row), StageMaster::WavesToBoss);
            break;
        }
    }
    const char* progressTable = common->mStageType == 2 ? "stage_special" : "stage_normal";
    auto rows = WXSqlite::getInstance()->selectData("progress", progressTable, "id = " + std::to_string(common->mStageID));
    const int progress = rows.empty() || !rows[0].count("progress") ? 0 : rows[0]["progress"];
    // A stage needing 10 waves with 7 done keeps the button disabled, and the label is given the
    // remaining 3. When no master row matches, waves stays 0 and the button is enabled.
    const bool bossNext = progress >= waves;

    removeChildByTag(TAG_BOSS_BUTTON);
    auto* boss = ui::Button::create("btn_boss.png", "btn_boss.png", "btn_boss_off.png");
    const Vec2 place(visible.width * 0.945f, visible.height * 0.96f);
    boss->setPosition(place);
    boss->setEnabled(bossNext);
    boss->setScale(0.65f);
    addChild(boss, 100, TAG_BOSS_BUTTON);

    // Removed before the early return below, so no old count is left beside an enabled button.
    removeChildByTag(TAG_BOSS_LABEL);
    if (bossNext) {
        mBossFlag = true;
        return;
    }
    auto* left = FightWidgets::label(common->formatText(5, { waves - progress }), 15, 2);
    // Centred on the button the count ran under it and off the screen's edge: it stands below
    // the button, ending at the edge.
    left->setAnchorPoint(Vec2(1.0f, 1.0f));
    // The bounding box includes the button's scale and position, so both must be set before this
    // line. The label's top right corner sits 2 below the button and 4 in from the screen's edge.
    left->setPosition(visible.width - 4, boss->getBoundingBox().getMinY() - 2);
    addChild(left, 100, TAG_BOSS_LABEL);
}

void Fight::setHelpButton()
{
    const Size visible = visibleSize();
    auto* help = FightWidgets::button("btn_gohelp.png", "", [this] {
        Sound::playSE("se_touch");
        // The overlay is added only if its creation succeeded; the status and setting buttons do
        // the same.
        if (auto* layer = HelpLayer::create(2))
            addChild(layer, Z_OVERLAY);
    });
    help->setPosition(Vec2(visible.width * 0.135f, visible.height * 0.97f));
    addChild(help, 100, "helpButton");
}

// This place in the header depends on the mode: the automatic arena shows a text with its seconds,
// and the other modes show the button that opens the status overlay.
void Fight::setStatusButton()
{
    const Size visible = visibleSize();
    const Vec2 place(visible.width * 0.22f, visible.height * 0.97f);
    if (mBattleMode == MODE_ARENA_AUTO) {
        double seconds = Common::getInstance()->mAutoBattleSeconds;
        auto* left = FightWidgets::label(Common::getInstance()->formatText(60, { seconds }), 24, 3);
        left->setPosition(place);
        // The name lets other code find the text and change it as time runs.
        addChild(left, 100, "autoBattleSecondsText");
        return;
    }
    auto* status = FightWidgets::button("btn_gobuff.png", "", [this] {
        Sound::playSE("se_touch");
        if (auto* layer = StatusLayer::create())
            addChild(layer, Z_OVERLAY);
    });
    status->setPosition(place);
    addChild(status, 100, "statusButton");
}

void Fight::setSettingButton()
{
    const Size visible = visibleSize();
    auto* setting = FightWidgets::button("btn_setting.png", "", [this] {
        Sound::playSE("se_touch");
        if (auto* layer = SettingLayer::create())
            addChild(layer, Z_OVERLAY);
    });
    setting->setPosition(Vec2(visible.width * 0.305f, visible.height * 0.97f));
    addChild(setting, 100, "settingButton");
}

void Fight::setAutoButton()
{
    const Size visible = visibleSize();
    auto* autoButton = ui::Button::create("puzzle/btn_auto.png", "puzzle/btn_auto.png", "puzzle/btn_auto_no.png");
    // The dimmed picture stands for auto play being on. Brightness is used rather than setEnabled
    // so the button still takes the press that turns auto play off.
    autoButton->setBright(!mPuzzleAutoMode);
    autoButton->setPosition(Vec2(visible.width * 0.39f, visible.height * 0.97f));
    autoButton->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        // Presses are ignored while a skill window is open, energy is being used or _rengekiNum is
        // above 0, so the mode is not switched in the middle of these.
        if (mSkillWindowOpen || _isUsingEnergy || _rengekiNum > 0)
            return;
        // Stage battles only: the first press once the type 4 tutorial is past step 4 also shows
        // tutorial 7, if that one stands at 1. The press still goes on to switch the mode.
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") > 4 && UD::loadInt("TutorialIDType7") == 1) {
            Common::getInstance()->updateTutorialIDType7(1);
            showTutorial(7, 1);
        }
        Sound::playSE("se_touch");
        // Asks for the opposite of the auto play in force, so a second quick press repeats it.
        UD::saveBool("PuzzleAutoMode", !mPuzzleAutoMode);
        // Only the pending mode changes here. The mode in force and the button's look stay as they
        // are when this handler ends.
        mPuzzleAutoModeNext = !mPuzzleAutoMode;
    });
    addChild(autoButton, 100, TAG_AUTO_BUTTON);
}
