#pragma once

#include "battle/EnemyEntry.h"
#include "battle/Modifier.h"
#include "battle/rules/SkillChoice.h"
#include "battle/rules/StatusRules.h"

#include "Common.h"

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Touch;
} // namespace engine

namespace ss {
class Player;
}

// The older battle screen: the three modes of Fight without the board, each combatant acting
// when its gauge, filled by its speed, is full. Up to five a side. One class; its definitions
// are split by concern: the shell and the gauge clock (Battle.cpp), the line-ups
// (BattleLineUps.cpp), the item and ability modifiers (BattleModifiers.cpp), the skill window
// and skill use (BattleSkillWindow.cpp, BattleSkillUse.cpp), the skill resolution
// (BattleResolve.cpp), damage and effects (BattleDamage.cpp), the combatants' statuses
// (BattleTurns.cpp), hit points and kills (BattleHitPoints.cpp), the endings
// (BattleOutcome.cpp) and the continue offer with the auto-battle budget (BattleContinue.cpp).
class Battle : public engine::Layer {
public:
    static constexpr int MODE_STAGE = 1;
    static constexpr int MODE_ARENA = 2;
    static constexpr int MODE_ARENA_AUTO = 3;
    static constexpr int SIDE_ENEMY = 1;
    static constexpr int SIDE_PARTY = 2;
    static constexpr int PLACES = 5;

    // Party slot s: body s, HP bar 10 + s, gauge 15 + s. Enemy i: body 5 + i, HP bar 20 + i,
    // gauge 25 + i, touch area 50 + i.
    static constexpr int TAG_HP_BAR = 10;
    static constexpr int TAG_GAUGE = 15;
    static constexpr int TAG_ENEMY_BODY = 5;
    static constexpr int TAG_ENEMY_HP_BAR = 20;
    static constexpr int TAG_ENEMY_GAUGE = 25;
    static constexpr int TAG_ENEMY_TOUCH = 50;
    static constexpr int TAG_SKILL_LIST = 107;
    static constexpr int TAG_SKILL_FRAME = 119;
    static constexpr int TAG_TARGET_MARK = 122;
    static constexpr int Z_OVERLAY = 109;

    using EnemyEntry = ::EnemyEntry;

    static engine::Scene* createScene(int mode);
    static Battle* create(int mode);
    ~Battle() override;
    void update(float dt) override;
    using engine::Layer::init;
    virtual bool init(int mode);

    // --- shell (Battle.cpp) ---
    void setBG();
    void setHeader();
    void setAutoButton();
    void onAutoButton();
    bool onEnemyTouched(engine::Touch* touch, engine::Node* area, int index);
    // The seconds-per-fill a gauge runs at: "currentSpeed" by its kind-5 buff percent.
    static float gaugeSpeed(float speed, int rate);
    // The start percentage of a gauge from one draw: its signed remainder by 91, at least 0.
    static float gaugeStart(uint32_t draw);
    void startClock();

    // --- line-ups (BattleLineUps.cpp) ---
    void setUserCharacters();
    void setEnemyCharacters();
    std::vector<EnemyEntry> stageLineUp();
    std::vector<EnemyEntry> arenaLineUp();
    bool recordEnemy(int index, const EnemyEntry& entry);
    void placeEnemy(int index);
    // The HP and gauge bars of a combatant whose body stands at `body` with draw order `z`.
    void addBars(engine::Vec2 body, int z, int hpTag, int gaugeTag, int attribute, float hpPercent,
                 engine::Vec2 buffHolder);

    // --- modifiers (BattleModifiers.cpp) ---
    void operateItems();
    void operateAbilities();
    void operateAbility(bool isParty, int index, int abilityId);
    // Both sides as the item and ability rows change them.
    Modifier::Sides modifierSides();

    // --- skill window and skill use (BattleSkillWindow.cpp, BattleSkillUse.cpp) ---
    static constexpr int TAG_SKILL_DETAIL = 123;
    static constexpr int ACTION_SKILL_DETAIL = 124;
    static constexpr int SKILLS_PER_PAGE = 5;
    // The member's skill pages in the page view, its arrows and its frame raised.
    void setSkills(int slot);
    void ssCallbackSetSkillsWinEnd(ss::Player* player);
    void setSkillDetail(int slot, int entry);
    // true when a detail popup was shown.
    bool unsetSkillDetail();
    bool checkSkillPhysics(int skillID);
    bool checkSkillMagic(int skillID);
    void autoUseSkill(bool isParty, int index);
    void useSkill(bool isParty, int index);
    // The actor is back from its run: it stays and the gauge clock runs again (once an action).
    void ssCallbackRunBackEnd(ss::Player* actor, bool isParty, int index);
    // The message box at 0.9 of the height, gone after 1.5 s.
    void showSkillComment(const std::string& text);
    // The combatant's skill list and seals as the choice reads them.
    std::vector<SkillChoice::Entry> skillEntries(bool isParty, int index);
    SkillChoice::Seals skillSeals(bool isParty, int index);
    // "chara<SSID>/<name>" of the combatant.
    std::string actorAnimation(bool isParty, int index, const char* name);
    // The body tag of the combatant whose action is under way; -1 none.
    int mActingTag = -1;

    // --- turns and statuses (BattleTurns.cpp), with the skill resolution (BattleResolve.cpp)
    // and damage and effects (BattleDamage.cpp); side 1 enemy, 2 party ---
    bool checkAlive(bool isParty, int index);
    bool checkMovable(int side, int index);
    void operateStatusSkill(int side, int index, int statusID);
    void reduceSkillBDTurns(int side, int index);
    void unsetSkillStatus(int side, int index, int statusID);
    void resetCharaSpeed(int side, int index);
    void setSkillStatusIcons(int side, int index);
    void updateSkillBDIcon(float dt);
    StatusRules::EffectState effectState(int side, int index);
    // Whether (side, index) is a combatant of the battle: the maps hold it.
    bool hasCombatant(int side, int index);
    // Status 1's hit: the inflicter's "physicsAttack" (0 without one) on the carrier's defense.
    StatusRules::PoisonHit poisonHit(int side, int index);
    // The skill of the combatant whose body is `player` takes effect; its attack has played.
    void ssCallbackAttackEnd(ss::Player* player);
    int calculateDamage(int attack, int defense);
    int getAttributeCoefficient(int attackerAttributeID, int targetAttributeID);
    int checkCriticalDamage(bool isParty, int index, int damage);
    void setSkillEffect(int side, int index, std::vector<std::string> names);
    void ssCallbackSkillEffectEnd(ss::Player* player);

    // --- hit points, kills and drops (BattleHitPoints.cpp) ---
    // hitKind as Fight's: 0 heal, else a hit.
    void changeHP(int side, int index, int hitKind, int amount);

    // --- endings (BattleOutcome.cpp) ---
    void setVictoryOrDefeat(bool victory, bool escaped);
    void setFooter();
    void checkTutorial(bool removeOnly);

    // --- continue offer and auto-battle budget (BattleContinue.cpp) ---
    void updateArenaAutoBattle(float dt);

    int mBattleMode = 0;
    bool mIconShowFlag = false;
    bool mAutoModeFlag = false;
    int mSkillWindowSlot = -1;
    bool mItemDropDoing = false;
    int mTargetEnemyIndex = -1;

    std::map<int, std::vector<int>> mUserCharaSkillStatusIDs;
    std::map<int, std::vector<int>> mUserCharaSkillBDIDs;
    std::map<int, int> mUserCharaSkillBDIconIndex;
    std::map<int, std::map<std::string, int>> mEnemyCharaStatuses;
    std::map<int, std::map<std::string, float>> mEnemyCharaBattleStatuses;
    std::map<int, std::map<std::string, float>> mEnemyCharaSpeeds;
    std::map<int, std::vector<std::map<std::string, std::string>>> mEnemyCharaSkills;
    std::map<int, std::map<int, int>> mEnemyCharaSkillStatus;
    std::map<int, std::vector<int>> mEnemyCharaSkillStatusIDs;
    std::map<int, int> mEnemyCharaStatus1Source;
    std::map<int, int> mEnemyCharaStatus4Source;
    std::map<int, std::map<int, int>> mEnemyCharaSkillBDTurns;
    std::map<int, std::vector<int>> mEnemyCharaSkillBDIDs;
    std::map<int, int> mEnemyCharaSkillBDIconIndex;
    std::map<int, std::map<int, int>> mEnemyCharaSkillBDRates;
    std::map<int, std::map<int, int>> mEnemyCharaStatusResistances;
    std::map<int, int> mEnemyCharaSkillIndex;

private:
    Battle() = default;
    // One side's gauges advanced by dt; true when a combatant of it acted (the frame ends).
    bool runGauges(bool isParty, float dt);
    // Skill window steps (BattleSkillWindow.cpp).
    void addSkillCell(engine::Node* page, int slot, int entry, int col);
    void onSkillButton(int slot, int entry, int phase);
    void turnSkillPage(int step);
    void showSkillArrows(long page);
    // Pages and arrows go and the member's frame comes down.
    void closeSkillWindow();
};
