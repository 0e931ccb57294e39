#pragma once

#include "battle/BattleGuide.h"
#include "battle/DropBox.h"
#include "battle/EnemyEntry.h"
#include "battle/board/Board.h"
#include "battle/rules/SkillChoice.h"
#include "battle/rules/StatusRules.h"

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class ClippingNode;
class Label;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
}
} // namespace engine

namespace ss {
class Player;
}

// The battle screen in its three modes: 1 a story stage, 2 an arena battle, 3 an arena auto
// battle. One class; its definitions are split by concern: the shell (Fight.cpp), the party
// on the field (FightParty.cpp), the board (FightBoard.cpp), touches (FightTouch.cpp), energy
// and super time (FightEnergy.cpp), the turn engine (FightTurn.cpp), waves (FightWaves.cpp),
// skill use (FightSkillUse.cpp), the enemy line-ups
// (FightEnemies.cpp, FightArena.cpp), their widgets and the stage card
// (FightEnemyWidgets.cpp) and the item and ability modifiers (FightModifiers.cpp).
class Fight : public engine::Layer {
public:
    static constexpr int MODE_STAGE = 1;
    static constexpr int MODE_ARENA = 2;
    static constexpr int MODE_ARENA_AUTO = 3;

    // Children of the battle layer that other screens and later steps look up.
    static constexpr int TAG_BG_LEFT = 115;
    static constexpr int TAG_BG_RIGHT = 116;
    static constexpr int TAG_FEVER_BG_LEFT = 117;
    static constexpr int TAG_FEVER_BG_RIGHT = 118;
    static constexpr int TAG_COIN_FRAME = 108;
    static constexpr int TAG_BOSS_BUTTON = 110;
    static constexpr int TAG_BOSS_LABEL = 111;
    static constexpr int TAG_TUTORIAL = BattleGuide::TAG;
    static constexpr int TAG_BOARD_COVER = 137;
    static constexpr int TAG_SKILL_FOOTER = 138;
    static constexpr int TAG_AUTO_BUTTON = 141;
    static constexpr int Z_OVERLAY = 109;
    // Party widgets for slot s: body s, HP gauge 10 + s, second gauge 15 + s, fallen picture
    // 40 + s, buff frame 45 + s, icon frame 100 + s.
    static constexpr int TAG_HP_GAUGE = 10;
    static constexpr int TAG_MP_GAUGE = 15;
    static constexpr int TAG_LOST = 40;
    static constexpr int TAG_BUFF_FRAME = 45;
    static constexpr int TAG_ICON_FRAME = 100;
    static constexpr int PARTY_PLACES = 4;
    // Enemy widgets for index i: body 5 + i, HP bar 20 + i, turn gauge 25 + i, tap area 50 + i.
    static constexpr int TAG_ENEMY_BODY = 5;
    static constexpr int TAG_ENEMY_HP = 20;
    static constexpr int TAG_ENEMY_TURN = 25;
    static constexpr int TAG_ENEMY_TAP = 50;
    static constexpr int TAG_TARGET_MARKER = 122;
    // The turn engine and the widgets handle this many enemies.
    static constexpr int ENEMY_PLACES = 4;

    // One enemy of a line-up before its record: stats of -1.0 take the character's own.
    using EnemyEntry = ::EnemyEntry;
    enum class LineUp { Ordinary, Boss, Arena };

    // One erase: [colour panels erased, then colours 1 to 5].
    using MoveRecord = std::array<int, 6>;
    struct TraceCell {
        int x = 0;
        int y = 0;
        int iconId = 0;
    };

    static engine::Scene* createScene(int mode);
    static Fight* create(int mode);
    using engine::Layer::init;
    virtual bool init(int mode);

    ~Fight() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // --- shell (Fight.cpp) ---
    void setBG();
    void setHeader();
    void setBossButton();
    void setHelpButton();
    void setStatusButton();
    void setSettingButton();
    void setAutoButton();

    // --- party on the field (FightParty.cpp) ---
    void setUserCharacters();

    // --- board (FightBoard.cpp) ---
    void setPuzzle();
    void setIcon(int count, bool initial);
    int pazzleDrop_getRandom(int count);
    std::vector<HexCell> checkChain();
    void checkChainNum(std::vector<HexCell>& list, int colour, int col, int row);
    void checkChainNum(std::vector<HexCell>& list, int colour, int col, int row, bool whole);
    int checkSpecialPanel();
    // (column, row) of the first special panel; (0, 0) when there is none, as the callers
    // expect. hasSpecial() tells the two apart.
    engine::Vec2 checkSpecial();
    bool hasSpecial();
    void hideIcon();
    void showIcon();
    // The kinds of the 39 cells as the panel records hold them.
    Board board() const;
    int panelKind(int col, int row) const;

    // --- touches (FightTouch.cpp) ---
    void setTouchListener();
    void touchPanel(int col, int row, bool quiet);
    void setTouchPanel(int col, int row, int direction, bool quiet);
    void removeTouchPanel(bool keepLines);
    void deletePanel(bool unused);
    void resetPanel(int count);
    void resetTouchInfo();
    void resetWhiteSprite();
    void showWhiteSpriteAll(float delay);
    // Outlines every cell of a group of 3 or more of one colour while super time is on.
    void showWhiteSpriteAllSet();

    // --- energy, super time and the dispatch (FightEnergy.cpp) ---
    void attack(std::map<int, int> counts, int index);
    void updateEnergy(int count);
    void useEnergy();
    void startFever();
    void showFeverView();
    void hideFeverView();
    void resetEnergyFlag();
    void startPuzzle();
    void stopPuzzle();
    void logic(float dt);
    void updateFeverBar(int count, bool flag);
    void showCountDown(int seconds);
    void decreaseSkillTime(int slot, float dt);

    // --- turns, skills and outcome, as far as the board needs them (FightTurn.cpp) ---
    void useSkill(bool isParty, int index, int panelCount);
    void ssCallbackSetTouchedWinEnd(ss::Player* body);
    void setSkills(int slot);
    void checkTutorial(bool removeOnly);
    void setVictoryOrDefeat(bool victory, bool escaped);
    void resetStageProgress();
    void setUserCharaRunning();
    void updateBG(float dt);
    void updateFever(float dt);
    void setFooter();
    // Shows guide (type, step) in place of the current one.
    void showTutorial(int type, int step);
    // The buff icon cycle, every 1.0 s from the first arrival.
    void updateSkillBDIcon(float dt);
    // The auto battle's countdown, every frame once the round card closes in mode 3.
    void updateArenaAutoBattle(float dt);

    // --- wave flow (FightTurn.cpp, FightWaves.cpp) ---
    void gotoNextLogic();
    void setBossAlert();
    void ssCallbackBossAlertEnd(ss::Player* player);
    void setStageProgress();
    // The turn engine's frame outside the wave end: dispatch, countdown, enemies, auto play.
    void runTurnSteps(float dt);
    // The wave end of update: waits for the egg, busy members and the last kill effect, then
    // hands over to the next wave (or, for a line-up that came all dead, ends the battle).
    void runWaveEnd();
    std::string stageProgressTable() const;

    // --- skill choice and use (FightSkillUse.cpp) ---
    bool checkSkillPhysics(int skillID);
    bool checkSkillMagic(int skillID);
    void autoUseSkill(bool isParty, int index);
    void updateSkillCounter(engine::Label* label, int value, bool last);
    // The combatant's skill list and seals as the choice reads them.
    std::vector<SkillChoice::Entry> skillEntries(bool isParty, int index);
    SkillChoice::Seals skillSeals(bool isParty, int index);
    // Auto play's skill try: true when a member's skill started.
    bool tryAutoPlaySkill();
    // The member's "skillCounter" label, null without its HP bar or "timerHP".
    engine::Label* skillCounterLabel(int slot);
    // The steps of useSkill, each looking the actor up again by its tag.
    void flyEnergyToMember(int slot);
    // The energy spark from the last traced panel, jumping to `to` in `seconds`.
    void flyEnergySpark(engine::Vec2 to, float seconds, float sparkScale);
    void countUpSkillCounter(int slot, int panelCount);
    void runOut(bool isParty, int index, int panelCount);
    void attackStep(bool isParty, int index, int panelCount);
    // The actor's body while its action may go on; else the action ends here.
    ss::Player* actingBody(bool isParty, int index);
    // "chara<SSID>/<name>" of the combatant.
    std::string actorAnimation(bool isParty, int index, const char* name);
    // An acting member's card and HP bar stand 10 px higher.
    void raiseMemberFrames(int slot, bool raised);
    // The turn bookkeeping of an action's end, also for an actor that died in it.
    void endAction(bool isParty, int index);
    // A running auto-play action becomes a pause of `seconds`.
    void holdAutoFight(float seconds);
    // After `delay` the enemies' turn is over: the board takes moves again.
    void giveInputBack(float delay);

    // --- skill resolution and damage (FightResolve.cpp, FightDamage.cpp) ---
    // The skill of the combatant whose node is `player` takes effect.
    void ssCallbackAttackEnd(ss::Player* player, int panelCount);
    void setSkillEffect(int side, int index, std::vector<std::string> names);
    void ssCallbackSkillEffectEnd(ss::Player* player);
    int calculateDamage(int attack, int defense);
    int getAttributeCoefficient(int attackerAttributeID, int targetAttributeID);
    int checkCriticalDamage(bool isParty, int index, int damage);

    // --- status effects, buffs and debuffs (FightStatus.cpp); side 1 enemy, 2 party ---
    void operateStatusSkill(int side, int index, int statusID);
    void reduceSkillBDTurns(int side, int index);
    bool checkMovable(int side, int index);
    void unsetSkillStatus(int side, int index, int statusID);
    void resetCharaSpeed(int side, int index);
    void setSkillStatusIcons(int side, int index);

    // --- HP, kills and drops (FightHitPoints.cpp, FightDrops.cpp) ---
    bool checkAlive(bool isParty, int index);
    void changeHP(int side, int index, int hitKind, int amount);
    void ssCallbackKilledEffectEnd(ss::Player* player);
    void dropCoins(int index, int damage);
    bool checkItemDrop(engine::Vec2 position);
    bool checkCharaBoxLimit();
    void ssCallbackDropEggDropEnd(ss::Player* egg);
    void ssCallbackDropEggOpenEnd(ss::Player* egg);
    void ssCallbackDropBoxDropEnd(ss::Player* box);
    void ssCallbackDropBoxOpenEnd(ss::Player* box);
    void ssCallbackDropBoxDropSoldEnd(ss::Player* box);

    // --- enemy line-ups (FightEnemies.cpp, FightArena.cpp) ---
    void setEnemyCharacters();
    std::vector<EnemyEntry> drawOrdinaryWave();
    std::vector<EnemyEntry> drawBossWave();
    std::vector<EnemyEntry> arenaLineUp();

    // --- enemy widgets, targets and the stage card (FightEnemyWidgets.cpp) ---
    bool onEnemyTouched(engine::Touch* touch, int index);
    void showStageCard(const std::string& text);
    void closeStageCard();
    void showWaveBox();

    // --- item and ability modifiers (FightModifiers.cpp) ---
    void operateItems();
    void operateAbilities();
    void operateAbility(bool isParty, int index, int abilityId);

    // State the screen's steps share; public so that the turn engine's later parts and the
    // tests read it as the screen does.
    bool mStageNameCardFlag = true;
    int32_t mBattleMode = 0;
    bool mWaveActive = false;
    bool mPuzzleAutoMode = false;
    bool mPuzzleAutoModeNext = false;
    bool mAutoFightDoing = false;
    bool mAutoFightIgnore = false;
    int32_t mSkillWindowSlot = -1;
    bool mItemDropping = false;
    int32_t mTargetEnemyIndex = -1;
    bool mWaveCleared = false;
    bool mAllEnemiesKilled = false;
    bool mEggDropping = false;
    bool mBossFlag = false;
    float mRunSoundTimer = 0.f;
    bool mSkillWindowOpen = false;
    int32_t mBossBGMNo = 0;
    float mSuperTimeThreshold = 5.0f;
    bool mUpdateBusy = false;
    int32_t mArenaBGMNo = 0;
    int32_t currentTurnType = 0;
    int32_t currentAttackerNum = 0;
    std::map<int, std::vector<int32_t>> mUserCharaStatusSources;
    std::map<int, std::vector<int32_t>> mUserCharaBDIcons;
    std::map<int, int32_t> mUserCharaBDIconIndex;
    std::map<int, bool> mUserCharaBusyFlags;
    std::map<int, std::map<std::string, int32_t>> mEnemyCharaStatuses;
    std::map<int, std::map<std::string, float>> mEnemyCharaBattleStatuses;
    std::map<int, std::map<std::string, float>> mEnemyCharaSpeeds;
    std::map<int, std::vector<std::map<std::string, std::string>>> mEnemyCharaSkills;
    std::map<int, std::map<int, int32_t>> mEnemyCharaSkillStatus;
    std::map<int, std::vector<int32_t>> mEnemyCharaStatusSources;
    std::map<int, int32_t> mEnemyCharaStatus4Source;
    std::map<int, std::map<int, int32_t>> mEnemyCharaSkillBDTurns;
    std::map<int, std::vector<int32_t>> mEnemyCharaBDIcons;
    std::map<int, int32_t> mEnemyCharaBDIconIndex;
    std::map<int, std::map<int, int32_t>> mEnemyCharaSkillBDRates;
    std::map<int, std::map<int, int32_t>> mEnemyCharaStatusResistances;
    std::map<int, int32_t> mEnemyCharaSkillIndex;
    std::map<int, int32_t> mEnemyCharaTurn;
    std::string mStageName;
    engine::Vec2 mLastTouchPosition;
    Board::Offsets mBlastOffsetsNear;
    Board::Offsets mBlastOffsetsCross;
    Board::Offsets mBlastOffsetsColumn;
    Board::Offsets mBlastOffsetsWide;
    float energyMax = 10.0f;
    float mSuperTimeDuration = 10.0f;
    float mSuperTimeElapsed = 0.f;
    bool mFeverStarted = false;
    bool mFeverArmed = false;
    std::vector<MoveRecord> mMoveQueue;
    int32_t mMoveQueueIndex = 0;
    bool mIsBuildingAttack = false;
    bool mWaveEnding = false;
    bool mPuzzleStopped = false;
    float energy = 0.f;
    engine::ClippingNode* mPanelLayer = nullptr; // retained
    std::array<engine::Sprite*, HexCell::STORAGE> mPanelSprites {};
    std::array<engine::ValueMap, HexCell::STORAGE> mPanels;
    bool mIsGroupTap = false;
    std::vector<HexCell> mGroupCells;
    std::vector<HexCell> mOutlineGroup;
    std::vector<HexCell> mOutlineVisited;
    std::vector<TraceCell> mTraceCells;
    std::vector<HexCell> mHintCells;
    float mPanelOriginX = 21.0f;
    float mPanelOriginY = 287.0f;
    float mTouchRadius = 49.0f;
    bool mIsTouching = false;
    bool mIsTouchDone = false;
    bool mIsMoving = false;
    // Outline sprite of colour k (1-5) at storage index i: mWhiteSprites[k - 1][i].
    std::array<std::array<engine::Sprite*, HexCell::STORAGE>, 5> mWhiteSprites {};
    std::array<engine::Sprite*, 40> mTraceBlockSprites {};
    std::array<engine::Sprite*, 40> mTraceDotSprites {};
    std::array<engine::Sprite*, 40> mTraceLineSprites {};
    std::array<engine::Sprite*, 40> mHintSprites {};
    bool mIsHintShown = false;
    bool mPuzzleRunning = true;
    bool _isUsingEnergy = false;
    int32_t _rengekiNum = 0;
    std::map<int, int32_t> mAttackCounts;
    // Raised when the enemies get the turn and when the board comes back: a delayed turn end
    // made for an older turn does nothing, so a move passes the turn once.
    int32_t mTurnNumber = 0;
    // Where each acting body (by tag) stood when it ran out; the run-back puts it there.
    std::map<int, engine::Vec2> mActionHomes;

    // --- resolution, status, HP and drops: the shared steps behind the methods above ---
    // Tags of what the kills and drops add to the layer, clear of every widget's tag: the
    // burst of side s at TAG_BURST + s, a dropped character's egg at TAG_EGG + its
    // user_character id, an item's box at TAG_ITEM_BOX + its item id.
    static constexpr int TAG_EGG = 11000;
    static constexpr int TAG_BURST = 12000;
    static constexpr int TAG_ITEM_BOX = DropBox::TAG_ITEM;
    static constexpr int SIDE_ENEMY = 1;
    static constexpr int SIDE_PARTY = 2;
    // Whether (side, index) is a combatant of the battle: the maps hold it.
    bool hasCombatant(int side, int index);
    // The combatant's status and buff/debuff entries as the rules work on them.
    StatusRules::EffectState effectState(int side, int index);
    // The battle's message box with `text`, gone after 1.5 s.
    void showCommentBox(const std::string& text);
    // The acting combatant is back from its run: its turn bookkeeping (the skill use's end step).
    void ssCallbackRunBackEnd(ss::Player* actor, bool isParty, int index);
    // After the bar of (side, index) has emptied.
    void killStep(int side, int index);
    // An ordinary wave's character roll for enemy `index`, with its rows and its egg.
    void dropCharacter(int index);
    // The layer and comment height the item and reward boxes play with.
    DropBox::Scene boxScene();
    // Panels the gauge holds: energy is this x 0.2, counted whole so 25 panels make 5.0.
    int32_t mEnergyPanels = 0;
    // PVP handicap factors of HP, attack, defense and speed (1.0 outside PVP).
    std::array<float, 4> mArenaFactors { 1.0f, 1.0f, 1.0f, 1.0f };
    // Raised by every line-up: a delayed step of an older line-up does nothing.
    int32_t mLineUpNumber = 0;

    // --- outcome, results, skill window and continue (FightOutcome.cpp, FightResults.cpp,
    // FightSkillWindow.cpp, FightContinue.cpp) ---
    static constexpr int TAG_SKILL_DETAIL = 123;
    static constexpr int ACTION_SKILL_DETAIL = 124;
    static constexpr int TAG_CONTINUE = 139;
    static constexpr int TAG_LOSE_BANNER = 140;
    // The first-clear reward box: this + its "shop_kakin" row number.
    static constexpr int TAG_REWARD_BOX = DropBox::TAG_REWARD;
    static constexpr int CONTINUE_PRICE = 1;
    // true when the victory unlocked nothing (a replay or the last stage).
    bool setNextStage();
    void setNextRound();
    void setPVPResult(bool win);
    void saveEnemyCharacterHPs();
    void replaceSceneOnVictory();
    void ssCallbackStageClearDropBoxDropEnd(ss::Player* player);
    void ssCallbackStageClearDropBoxOpenEnd(ss::Player* player);
    void setSkillDetail(int slot, int entry);
    // true when a detail popup was shown.
    bool unsetSkillDetail();
    void setContinueConfirmationPopup();
    // None until an ending is asked for; Waiting while an item box delays it; Shown after.
    enum class Ending { None, Waiting, Shown };
    Ending mEnding = Ending::None;
    bool mEndingVictory = false;
    bool mEndingEscaped = false;
    bool mEndingRetryPending = false;
    DropBox::RewardStep mRewardBoxStep = DropBox::RewardStep::None;
    bool mSceneChangeBooked = false;

protected:
    Fight();

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // A touch taken away mid-trace ends like a release.
    void onTouchCancelled(engine::Touch* touch);
    // A busy party member drops the trace: true when the handler must stop.
    bool dropTraceForBusyMember();
    bool isAnyMemberBusy() const;
    void onMemberTapped(int slot, ss::Player* body);
    void moveFramesBack();
    void playTouchAnimation(int colour);
    // Takes a cell for a blast or a group tap: glow, dot and record, no line and no sound.
    void takeBlastCell(const HexCell& cell, int kind);
    void addTraceMarkers(std::size_t position, const HexCell& cell);
    void setPanelKind(const HexCell& cell, int kind);
    engine::Sprite* addPanelSprite(const HexCell& cell, int kind, float startHeight);
    void runRewardAnimation(engine::Sprite* panel, const HexCell& cell);
    void showHint();
    void removeHint();
    void rescueBoard();
    void flyEnergyIcon(int count);
    void setSuperTimeDisplay(float value);
    // After `delay` the player's actions are over, unless the enemies have had the turn since.
    void passTurnAfter(float delay, bool releaseAutoFight);
    void autoPlayMove();
    void runEnemyPhase();
    void endSuperTime();
    void playBattleMusic();
    // Outcome steps (FightOutcome.cpp, FightResults.cpp, FightSkillWindow.cpp, FightContinue.cpp).
    void stopBattleTimers();
    void showVictory();
    void showDefeat(bool escaped);
    void showEndingBox(const std::string& text);
    void addSkillCell(engine::Node* item, int slot, int entry, int row, int col, int counter);
    void onSkillButton(int slot, int entry, engine::ui::Button* button, int phase);
    void closeSkillWindow();
    void showSkillDetail(int slot, int entry);
    void revive();
    std::string stageMasterTable() const;
    std::string stageWaveTable() const;

    // Enemy line-ups: the record of enemy i (false when it is left out), its nodes, and the
    // delayed steps of the whole line-up.
    bool recordEnemy(int index, const EnemyEntry& entry, LineUp kind);
    void placeEnemy(int index);
    void scheduleLineUp(LineUp kind, int first);
    void slideEnemyIn(int index, float delay, LineUp kind);
    void onEnemyArrived(int index, LineUp kind);
    void startWaveTurn(LineUp kind);
    // The player's input with the current line-up: what a ready wave and a continue set.
    void resumeTurn();
    // A line-up with nobody to fight: back to where the battle came from.
    void leaveEmptyBattle();
};
