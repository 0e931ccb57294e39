#pragma once

#include "battle/rules/StatusRules.h"

#include "Common.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ss {
class Player;
}

// A skill taking effect, the same steps in both battle scenes: the run back, the skill's row
// of "skill_master", the side and the targets, then physical and magic hits, heals, one status
// and one buff/debuff. The scene lends its tables and its operations (Scene); what the older
// scene does otherwise comes as Differences.
class SkillResolution {
public:
    static constexpr int SIDE_ENEMY = 1;
    static constexpr int SIDE_PARTY = 2;

    struct Differences {
        bool attackerMustLive; // a fallen attacker resolves nothing and does not run back
        bool chainBonus; // a party basic attack scales by the panels that launched it
        bool doubleInAutoBattle; // mode 3 doubles every hit
        bool recordStatus1; // status 1 records its inflicter, as status 4 does
        bool traceSteps; // the step-by-step trace lines
    };
    static constexpr Differences LiveScene { true, true, true, false, true };
    static constexpr Differences OlderScene { false, false, false, true, false };

    // One combatant's tables as a resolution reads and writes them.
    struct Sheet {
        std::map<std::string, int>& ints;
        std::map<std::string, float>& floats;
        std::map<int, int>& rates;
        std::map<int, int>& statusTurns;
        std::map<int, int>& resistances;
        int& status4Source;
        int* status1Source; // null where the scene keeps no such record
    };

    // The scene a skill resolves in; SceneOf below lends a scene's namesakes.
    class Scene {
    public:
        virtual ~Scene() = default;
        virtual Sheet sheet(int side, int index) = 0;
        // The float stats of every combatant of `side`, by index.
        virtual std::map<int, std::map<std::string, float>>& sideStats(int side) = 0;
        virtual const std::vector<std::map<std::string, std::string>>& skills(bool isParty, int index) = 0;
        virtual int skillIndex(bool isParty, int index) = 0;
        virtual int markedEnemy() = 0;
        virtual int battleMode() = 0;
        virtual bool checkAlive(bool isParty, int index) = 0;
        virtual StatusRules::EffectState effectState(int side, int index) = 0;
        virtual void setSkillEffect(int side, int index, const std::vector<std::string>& names) = 0;
        virtual int calculateDamage(int attack, int defense) = 0;
        virtual int getAttributeCoefficient(int category, int targetAttribute) = 0;
        virtual int checkCriticalDamage(bool isParty, int index, int damage) = 0;
        virtual void changeHP(int side, int index, int hitKind, int amount) = 0;
        virtual void unsetSkillStatus(int side, int index, int statusID) = 0;
        virtual void setSkillStatusIcons(int side, int index) = 0;
        virtual void operateStatusSkill(int side, int index, int statusID) = 0;
        virtual void showCommentBox(const std::string& text) = 0;
        // The step for when the attacker is back from its run (or, in the live scene, fell
        // before it); it outlives this object.
        virtual std::function<void()> runBackEnd(ss::Player* player, bool isParty, int index) = 0;
    };
    template <class S> class SceneOf;

    enum class Result {
        Resolved,
        AttackerFallen, // the live scene's attacker died before its skill took effect
        NoSkill, // the index or the skill id names nothing to resolve
        NoCandidate, // nobody standing on the target side
        NoEnemyLeft, // the same, on the enemy side
        NoTarget, // the filter left no target, or the older scene's fallen attacker aimed at itself
    };

    // The skill of the combatant whose body is `player` (tag below 5 a party slot, else enemy
    // 5 + index). `panelCount` launched a party basic attack.
    static Result resolve(Scene& scene, ss::Player* player, int panelCount, const Differences& differences);
};

// A scene's own namesakes of the operations, and its enemy tables (the party's are Common's);
// the scene adds its comment box.
template <class S> class SkillResolution::SceneOf : public SkillResolution::Scene {
public:
    explicit SceneOf(S& scene)
        : mScene(scene)
    {
    }

    Sheet sheet(int side, int index) override
    {
        if (side == SIDE_ENEMY)
            return { mScene.mEnemyCharaStatuses[index], mScene.mEnemyCharaBattleStatuses[index],
                mScene.mEnemyCharaSkillBDRates[index], mScene.mEnemyCharaSkillStatus[index],
                mScene.mEnemyCharaStatusResistances[index], mScene.mEnemyCharaStatus4Source[index], nullptr };
        auto* common = Common::getInstance();
        return { common->mUserCharaStatuses[index], common->mUserCharaBattleStatuses[index],
            common->mUserCharaSkillBDRates[index], common->mUserCharaSkillStatus[index],
            common->mUserCharaStatusResistances[index], common->mUserCharaStatus4Source[index], nullptr };
    }
    std::map<int, std::map<std::string, float>>& sideStats(int side) override
    {
        return side == SIDE_ENEMY ? mScene.mEnemyCharaBattleStatuses : Common::getInstance()->mUserCharaBattleStatuses;
    }
    const std::vector<std::map<std::string, std::string>>& skills(bool isParty, int index) override
    {
        return isParty ? Common::getInstance()->mUserCharaSkills[index] : mScene.mEnemyCharaSkills[index];
    }
    int skillIndex(bool isParty, int index) override
    {
        return isParty ? Common::getInstance()->mUserCharaSkillIndex[index] : mScene.mEnemyCharaSkillIndex[index];
    }
    int markedEnemy() override { return mScene.mTargetEnemyIndex; }
    int battleMode() override { return mScene.mBattleMode; }
    bool checkAlive(bool isParty, int index) override { return mScene.checkAlive(isParty, index); }
    StatusRules::EffectState effectState(int side, int index) override { return mScene.effectState(side, index); }
    void setSkillEffect(int side, int index, const std::vector<std::string>& names) override
    {
        mScene.setSkillEffect(side, index, names);
    }
    int calculateDamage(int attack, int defense) override { return mScene.calculateDamage(attack, defense); }
    int getAttributeCoefficient(int category, int targetAttribute) override
    {
        return mScene.getAttributeCoefficient(category, targetAttribute);
    }
    int checkCriticalDamage(bool isParty, int index, int damage) override
    {
        return mScene.checkCriticalDamage(isParty, index, damage);
    }
    void changeHP(int side, int index, int hitKind, int amount) override
    {
        mScene.changeHP(side, index, hitKind, amount);
    }
    void unsetSkillStatus(int side, int index, int statusID) override
    {
        mScene.unsetSkillStatus(side, index, statusID);
    }
    void setSkillStatusIcons(int side, int index) override { mScene.setSkillStatusIcons(side, index); }
    void operateStatusSkill(int side, int index, int statusID) override
    {
        mScene.operateStatusSkill(side, index, statusID);
    }
    std::function<void()> runBackEnd(ss::Player* player, bool isParty, int index) override
    {
        return [scene = &mScene, player, isParty, index] { scene->ssCallbackRunBackEnd(player, isParty, index); };
    }

protected:
    S& mScene;
};
