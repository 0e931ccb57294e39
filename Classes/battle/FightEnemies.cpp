/*
 * Builds the enemy side of a battle: chooses who appears, works out their values and puts figures,
 * tap areas and gauges on the field. setEnemyCharacters() drives it all: it clears the old
 * line-up, gets entries from the arena, boss or ordinary source, then records and places each one
 * before scheduling the line-up. An enemy's index ties together its place on the field, its node
 * tags and its key in the mEnemyChara tables. Recording must come before placing, since the nodes
 * are built from the recorded values. If nobody can be placed, the battle is left after a short
 * wait.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/EnemyDraw.h"
#include "battle/FightWidgets.h"
#include "arena/Arena.h"
#include "home/Main.h"

#include "Common.h"
#include "CharaMasterColumns.h"
#include "ModifierTableColumns.h"
#include "Sound.h"
#include "StageTableColumns.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

// One enemy place, with x and y as fractions so that it follows the screen size.
struct EnemySlot {
    float x, y; // of the visible size
    int z;
};
// Ordered by enemy index, not by position. Figures higher on the screen have the larger z; gauges
// add 10 to it, which gives 13 to 16 and keeps them above all figures, whose z ends at 6.
const EnemySlot kSlots[Fight::ENEMY_PLACES] = { { 0.645f, 0.77f, 4 }, { 0.865f, 0.84f, 5 }, { 0.865f, 0.70f, 3 }, { 0.645f, 0.91f, 6 } };

// On a visible size of 640 by 960, index 0 lands at 412.8, 739.2. The index must be below
// ENEMY_PLACES.
Vec2 slotPoint(int index)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    return Vec2(visible.width * kSlots[index].x, visible.height * kSlots[index].y);
}

} // namespace

// Stage 7 reads "spstage/spstage_7" when the stage type is 2 and "stage/stage_7" for other types.
std::string Fight::stageWaveTable() const
{
    auto* common = Common::getInstance();
    const std::string id = std::to_string(common->mStageID);
    return common->mStageType == 2 ? "spstage/spstage_" + id : "stage/stage_" + id;
}

// Replaces the whole enemy side. The new line-up is drawn only after the tables are empty, so no
// value of a former enemy carries over to a new one with the same index.
void Fight::setEnemyCharacters()
{
    // The keys of mEnemyCharaStatuses tell which indexes have nodes, so the nodes must go before
    // the tables are cleared. Otherwise old figures would stay under tags the new ones reuse.
    for (const auto& [index, stats] : mEnemyCharaStatuses)
        for (int base : { TAG_ENEMY_BODY, TAG_ENEMY_HP, TAG_ENEMY_TURN, TAG_ENEMY_TAP })
            removeChildByTag(base + index);
    mEnemyCharaStatuses.clear();
    mEnemyCharaBattleStatuses.clear();
    mEnemyCharaSpeeds.clear();
    mEnemyCharaSkills.clear();
    mEnemyCharaSkillStatus.clear();
    mEnemyCharaStatusSources.clear();
    mEnemyCharaStatus4Source.clear();
    mEnemyCharaSkillBDTurns.clear();
    mEnemyCharaBDIcons.clear();
    mEnemyCharaBDIconIndex.clear();
    mEnemyCharaSkillBDRates.clear();
    mEnemyCharaStatusResistances.clear();
    mEnemyCharaSkillIndex.clear();
    mEnemyCharaTurn.clear();
    ++mLineUpNumber;

    const bool arena = mBattleMode == MODE_ARENA || mBattleMode == MODE_ARENA_AUTO;
    // Arena comes first: in an arena battle mBossFlag has no say.
    const LineUp kind = arena ? LineUp::Arena : mBossFlag ? LineUp::Boss : LineUp::Ordinary;
    const std::vector<EnemyEntry> entries = arena ? arenaLineUp() : kind == LineUp::Boss ? drawBossWave() : drawOrdinaryWave();

    // Lowest index that was actually placed, or -1 for none. A rejected entry leaves a gap: if
    // entry 0 fails, entry 1 still stands at place 1 and becomes the first.
    int first = -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // The loop goes on rather than stopping, so each surplus enemy gets its own log line.
        if (i >= ENEMY_PLACES) {
            log("Fight: enemy %d (chara %d) has no place on the field and is left out", i, entries[static_cast<std::size_t>(i)].charaID);
            continue;
        }
        if (!recordEnemy(i, entries[static_cast<std::size_t>(i)], kind))
            continue;
        placeEnemy(i);
        if (first < 0)
            first = i;
    }
    if (first < 0) {
        log("Fight: the line-up places no enemy");
        leaveEmptyBattle();
        return;
    }
    scheduleLineUp(kind, first);
}

// Draws one to four enemies by the weights of the stage's wave table. Rows are not taken out after
// a draw, so the same character may appear more than once.
std::vector<Fight::EnemyEntry> Fight::drawOrdinaryWave()
{
    auto* common = Common::getInstance();
    const Common::Table table = common->getCSV(stageWaveTable());
    std::vector<int> weights;
    for (int row = 0; row < static_cast<int>(table.size()); ++row)
        weights.push_back(common->cellInt(table, row, StageWave::Weight));

    // Masking with 3 leaves 0 to 3, so the count is 1 to 4.
    int count = static_cast<int>(engine::arc4random() & 3) + 1;
    // Up to this tutorial step a stage battle has no lone enemy: a rolled 1 becomes 2, and larger
    // counts stay.
    if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") <= 5 && count == 1)
        count = 2;
    std::vector<EnemyEntry> wave;
    for (int n = 0; n < count; ++n) {
        const int drawn = EnemyDraw::draw(weights);
        // A negative result means that nothing could be drawn. The wave keeps what it has, and an
        // empty one ends in leaveEmptyBattle().
        if (drawn < 0) {
            log("Fight: the wave table %s has no weight to draw from", stageWaveTable().c_str());
            break;
        }
        // The first row of the drawn character gives its values, whichever row was drawn.
        const int charaID = common->cellInt(table, drawn, StageWave::CharaId);
        // If rows 2 and 5 hold the same character, drawing row 5 still takes the values of row 2.
        // The weight of row 5 then only adds to that character's chance.
        for (int row = 0; row < static_cast<int>(table.size()); ++row)
            if (common->cellInt(table, row, StageWave::CharaId) == charaID) {
                wave.push_back(EnemyEntry::fromStageRow(table, row));
                break;
            }
    }
    return wave;
}

// Picks the boss music, then builds a wave of all boss rows followed by drawn escorts. As bosses
// come first they take the lowest indexes, and escorts are the first to be left out when places
// run short.
std::vector<Fight::EnemyEntry> Fight::drawBossWave()
{
    auto* common = Common::getInstance();
    mBossBGMNo = static_cast<int>(engine::arc4random() % 3) + 1;
    Sound::playBGM("bgm_boss_" + std::to_string(mBossBGMNo));

    const Common::Table table = common->getCSV(stageWaveTable());
    const Common::Table master = common->getCSV(stageMasterTable());
    // Stays 0 when the master table has no row for the stage, and the bosses then come alone.
    int escorts = 0;
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID) {
            escorts = common->cellInt(master, row, StageMasterEscorts::Escorts);
            break;
        }

    std::vector<EnemyEntry> wave;
    std::vector<EnemyEntry> candidates;
    std::vector<int> weights;
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        if (Common::cell(table, row, StageWave::Boss) == "1") {
            wave.push_back(EnemyEntry::fromStageRow(table, row));
        } else {
            // Candidates and weights grow in step, so an index drawn from the weights also fits
            // the candidates. Boss rows are in neither list and cannot be drawn as escorts.
            candidates.push_back(EnemyEntry::fromStageRow(table, row));
            weights.push_back(common->cellInt(table, row, StageWave::Weight));
        }
    }
    for (int n = 0; n < escorts; ++n) {
        const int drawn = EnemyDraw::draw(weights);
        if (drawn < 0) {
            log("Fight: the wave table %s has no escort weight to draw from", stageWaveTable().c_str());
            break;
        }
        wave.push_back(candidates[static_cast<std::size_t>(drawn)]);
    }
    return wave;
}

// Works out one enemy's values and fills its tables. A false result means that the place stays
// empty. Each rejection comes before the first write to the enemy tables, so a rejected enemy
// leaves no half-filled entry behind.
bool Fight::recordEnemy(int index, const EnemyEntry& entry, LineUp kind)
{
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    const int masterRow = entry.charaID - 1;
    if (masterRow < 0 || masterRow >= static_cast<int>(master.size())) {
        log("Fight: enemy %d: no chara_master row for chara %d; left out", index, entry.charaID);
        return false;
    }
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(entry.charaID));
    const int levelRow = entry.level - 1;
    if (levelRow < 0 || levelRow >= static_cast<int>(levels.size())) {
        log("Fight: enemy %d: chara %d has no level %d row; left out", index, entry.charaID, entry.level);
        return false;
    }
    std::string animationSet = Common::cell(master, masterRow, CharaMasterParty::SSId);
    const std::string attribute = Common::cell(master, masterRow, CharaMasterParty::Attribute);

    float hp = EnemyEntry::ownUnlessSet(entry.hp, levels, levelRow, CharaLevel::HP);
    float attack = EnemyEntry::ownUnlessSet(entry.attack, levels, levelRow, CharaLevel::Attack);
    float defense = EnemyEntry::ownUnlessSet(entry.defense, levels, levelRow, CharaLevel::Defense);
    float speed = EnemyEntry::ownUnlessSet(entry.speed, levels, levelRow, CharaLevel::Speed);
    float currentHP = hp;
    if (kind == LineUp::Arena) {
        // The factors are in the order HP, attack, defense, speed.
        hp *= mArenaFactors[0];
        attack *= mArenaFactors[1];
        defense *= mArenaFactors[2];
        speed *= mArenaFactors[3];
        // Evolution counts only in this arena mode. It picks the figure by phase, where a count
        // beyond the second phase keeps the master's own figure, and then scales the stats on top
        // of the arena factors: 1000 HP with factor 1.5 and 120 percent becomes 1800.
        if (common->mArenaMode == 3 && entry.evolution > 0) {
            const int e = entry.evolution;
            if (e <= common->cellInt(master, masterRow, CharaMaster::Phase1LastEvolution))
                animationSet = Common::cell(master, masterRow, CharaMaster::Phase1SSId);
            else if (e <= common->cellInt(master, masterRow, CharaMaster::Phase2LastEvolution))
                animationSet = Common::cell(master, masterRow, CharaMaster::Phase2SSId);
            const Common::Table evolution = common->getCSV("evolution");
            // Table cells are whole percentages, so 150 turns 200 into 300. Evolution 1 reads row
            // 0.
            auto percent = [&](float value, int column) {
                return static_cast<float>(static_cast<double>(value) * (common->cellInt(evolution, e - 1, column) * 0.01));
            };
            // A count beyond the table would zero every stat: the enemy keeps its values.
            if (e > static_cast<int>(evolution.size())) {
                log("Fight: enemy %d: no evolution row for count %d", index, e);
            } else {
                hp = percent(hp, EvolutionTable::HP);
                attack = percent(attack, EvolutionTable::Attack);
                defense = percent(defense, EvolutionTable::Defense);
                speed = percent(speed, EvolutionTable::Speed);
            }
        }
        // The copy taken earlier predates the scaling; without this line the enemy would start
        // with its unscaled HP.
        currentHP = hp;
        const bool saved = common->mArenaMode == 1 || common->mArenaMode == 2;
        // The scaled max HP goes in along with currentHP, so this has to follow all the scaling.
        if (saved && !EnemyEntry::savedArenaHP(common->mArenaMode, index, hp, currentHP))
            return false; // defeated earlier in the round
    }

    const bool ordinary = kind == LineUp::Ordinary;
    mEnemyCharaStatuses[index] = { { "charaID", entry.charaID },
                                   { "level", entry.level },
                                   { "SSID", common->stoi(animationSet) },
                                   { "attributeID", common->stoi(attribute) },
                                   { "criticalRate", static_cast<int>(common->getRate(1)) },
                                   { "criticalDamage", static_cast<int>(common->getRate(2)) },
                                   { "recoverySkill", 100 },
                                   { "coefficientWeak", 0 },
                                   { "coefficientStrong", 0 } };
    auto& battle = mEnemyCharaBattleStatuses[index];
    // There is a single attack and a single defense value per enemy; each fills both the physics
    // and the magic entry.
    battle = { { "maxHP", hp },
               { "currentHP", currentHP },
               { "physicsAttack", attack },
               { "magicAttack", attack },
               { "physicsDefense", defense },
               { "magicDefense", defense } };
    // Only ordinary enemies get this key, which dropCharacter() reads for its roll.
    if (ordinary)
        battle["dropRate"] = entry.dropRate;
    mEnemyCharaSpeeds[index] = { { "speedOriginal", speed }, { "currentSpeed", speed } };

    auto& skills = mEnemyCharaSkills[index];
    // Skill 0 goes in before the table's skills, so the list has an entry even for a character
    // that has learned nothing.
    skills.push_back({ { "skillID", "0" }, { "count", "∞" }, { "name", common->getText(59) } });
    if (ordinary)
        skills.back()["level"] = "1";
    const Common::Table skillMaster = common->getCSV("skill_master");
    // Walks the level table from the top and collects the skills learned so far. The level check
    // sits at the end of the loop, so a skill learned at the enemy's own level still counts: at
    // level 5, with skills in the rows for 1, 5 and 8, the first two are added.
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        const std::string skill = Common::cell(levels, row, CharaLevelAbility::SkillId);
        if (skill != "0") {
            skills.push_back({ { "skillID", skill },
                               { "count", Common::cell(levels, row, CharaLevelAbility::SkillCount) },
                               { "name", Common::cell(skillMaster, common->stoi(skill) - 1, SkillMaster::Name) } });
            if (ordinary)
                skills.back()["level"] = Common::cell(levels, row, CharaLevelAbility::Level);
        }
        if (common->cellInt(levels, row, CharaLevelAbility::Level) == entry.level)
            break;
    }

    for (int status = 1; status <= 10; ++status)
        mEnemyCharaSkillStatus[index][status] = 0;
    mEnemyCharaStatusSources[index].clear();
    mEnemyCharaStatus4Source[index] = -1;
    // Keys start at 1 in this table and in the status tables around it.
    for (int bd = 1; bd <= 11; ++bd) {
        mEnemyCharaSkillBDTurns[index][bd] = 0;
        mEnemyCharaSkillBDRates[index][bd] = 100;
    }
    for (int status = 1; status <= 5; ++status)
        mEnemyCharaStatusResistances[index][status] = 100;
    mEnemyCharaSkillIndex[index] = 0;
    if (ordinary)
        mEnemyCharaTurn[index] = 0;
    return true;
}

// Builds the nodes of one recorded enemy. It reads the tables with at(), which throws on a missing
// key, so recordEnemy() must have returned true for this index.
void Fight::placeEnemy(int index)
{
    const EnemySlot& slot = kSlots[index];
    const Vec2 place = slotPoint(index);
    std::string id = std::to_string(mEnemyCharaStatuses[index]["SSID"]);
    // Without an animation file the enemy falls back to set 0. The recorded SSID is changed too,
    // so that the table agrees with the figure on the field.
    if (ss::ResourceManager::resolvePath(FightWidgets::animationFile(id)).empty()) {
        id = "0";
        mEnemyCharaStatuses[index]["SSID"] = 0;
    }
    ss::ResourceManager::getInstance()->addData(FightWidgets::animationFile(id), ss::ResourceManager::s_null);
    auto* body = ss::Player::create();
    body->setData("chara" + id);
    body->play("chara" + id + "/stay", 0, 0);
    body->setScale(0.5f);
    body->setFlippedX(false);
    // The figure starts 480 to the right of its place, while the tap area and gauges are put
    // around the final place at once and stay hidden.
    body->setPosition(place.x + 480, place.y);
    addChild(body, slot.z, TAG_ENEMY_BODY + index);

    auto* tapArea = Sprite::create("target.png");
    tapArea->setVisible(false);
    tapArea->setScale(0.2f);
    tapArea->setPosition(place);
    addChild(tapArea, 0, TAG_ENEMY_TAP + index);
    auto* listener = EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one touch can reach the listeners of several enemies, and each
    // checks it for its own index.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, index](Touch* touch, Event*) { return onEnemyTouched(touch, index); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, tapArea);

    const auto& battle = mEnemyCharaBattleStatuses[index];
    auto* hpBar = Sprite::create("puzzle/bar_frame_back.png");
    hpBar->setScale(0.9f);
    hpBar->setVisible(false);
    hpBar->setPosition(place.x + 40, place.y + 30);
    addChild(hpBar, slot.z + 10, TAG_ENEMY_HP + index);
    const float maxHP = battle.at("maxHP");
    // An enemy whose saved HP is 300 of 1200 starts with the gauge at 25. A max HP of 0 shows an
    // empty gauge instead of dividing by zero.
    FightWidgets::bar(hpBar, "puzzle/bar_color1.png", "puzzle/bar_frame.png", "timerHP",
                      maxHP > 0 ? battle.at("currentHP") / maxHP * 100 : 0);

    auto* turnGauge = Sprite::create("puzzle/bar_frame_back.png");
    turnGauge->setVisible(false);
    turnGauge->setPosition(hpBar->getPositionX(), hpBar->getPositionY() - 25);
    addChild(turnGauge, slot.z + 10, TAG_ENEMY_TURN + index);
    FightWidgets::bar(turnGauge, "puzzle/bar_color2.png", "puzzle/bar_frame.png", "timerMP",
                      static_cast<float>(static_cast<int32_t>(engine::arc4random()) % 91));
}

// Way out when no enemy could be placed: after two seconds a stage battle goes to the home scene
// and other modes go to the arena scene.
void Fight::leaveEmptyBattle()
{
    // Copied so that the delayed callback needs nothing from the battle object.
    const int mode = mBattleMode;
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([mode] {
        Scene* next = mode == MODE_STAGE ? Main::createScene() : Arena::createScene();
        Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    })));
}
