/*
 * Builds both line-ups: figures, bars and, for enemies, the stats the battle runs on. The party
 * comes from the saved deck, with its stats kept in Common. Enemies come from the stage tables or
 * the arena round as EnemyEntry lists; recordEnemy turns each into entries of the mEnemyChara
 * maps, and placeEnemy then draws it from those maps. The place index ties everything together: it
 * selects the stand, the map keys and the node tags. The first enemy placed also starts the gauge
 * clock.
 */
#include "battle/Battle.h"

#include "battle/BattleTableColumns.h"
#include "battle/EnemyDraw.h"
#include "battle/FightWidgets.h"

#include "CharaFigure.h"
#include "Common.h"
#include "ModifierTableColumns.h"
#include "StageTableColumns.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

using namespace engine;

namespace {

struct Stand {
    float x, y; // of the visible size; the party stands at 1 - x
    int z;
};
// The lower a place stands, the higher its z, so nearer figures cover those behind: y 0.80 has z
// 2, y 0.32 has z 10. Steps of two leave z + 1 free for each combatant's bars.
const Stand kStands[Battle::PLACES] = {
    { 0.28f, 0.56f, 6 }, { 0.16f, 0.68f, 4 }, { 0.16f, 0.44f, 8 }, { 0.28f, 0.80f, 2 }, { 0.28f, 0.32f, 10 }
};

Vec2 standPoint(int index, bool party)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // Place 0 is at 0.28 of the width for an enemy and at 0.72 for a member.
    const float x = party ? 1.0f - kStands[index].x : kStands[index].x;
    return Vec2(visible.width * x, visible.height * kStands[index].y);
}

// A standing figure of animation id `id` (the placeholder "0" when its file is missing).
ss::Player* figure(std::string& id)
{
    // Written back through the reference, so the caller can test for "0" and learn that the
    // placeholder is shown.
    id = CharaFigure::resolveId(id);
    auto* player = CharaFigure::createStanding(id);
    player->setScale(0.5f);
    return player;
}

} // namespace

void Battle::setUserCharacters()
{
    auto* common = Common::getInstance();
    // Has to run before the loop, which writes SSID into these statuses.
    common->setUserCharaStatuses();
    const Common::Table master = common->getCSV("chara_master");
    auto deck = WXSqlite::getInstance()->selectData("id, chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int next = 1;
    for (auto& member : deck) {
        // The leader takes slot 0 wherever it sits in the deck, and the others fill 1 upwards in
        // deck order. With the leader second of three, the slots are 1, 0, 2.
        const int slot = member["leader_flag"] != 0 ? 0 : next++;
        if (slot >= PLACES) {
            log("Battle: deck member %d has no place on the field and is left out", member["id"]);
            // Goes on instead of stopping, because the leader may still follow and has slot 0
            // waiting.
            continue;
        }
        // Master rows count from 0 and character ids from 1, so chara 12 is row 11.
        const int row = member["chara_id"] - 1;
        std::string id = Common::cell(master, row, CharaMasterParty::SSId);
        const int evolved = common->getCharaEvolution(member["id"])["SSID"];
        // An evolved member is drawn with its evolution's figure; 0 keeps the one from the master
        // table.
        if (evolved != 0)
            id = std::to_string(evolved);
        const int attribute = common->cellInt(master, row, CharaMasterParty::Attribute);

        auto* player = figure(id);
        // Keeps the status in step with the placeholder, since actorAnimation names animations by
        // SSID.
        if (id == "0")
            common->mUserCharaStatuses[slot]["SSID"] = 0;
        const Vec2 body = standPoint(slot, true);
        player->setPosition(body);
        addChild(player, kStands[slot].z, slot);

        auto* ready = Sprite::create("icon_selectchara.png");
        ready->setVisible(false);
        // Undoes the figure's 0.5 scale, which its children inherit, so the icon shows at its own
        // size.
        ready->setScale(2.0f);
        ready->setPosition(player->getContentSize().width * 0.5f, -70);
        player->addChild(ready, 0, "selectBG");

        addBars(body, kStands[slot].z + 1, TAG_HP_BAR + slot, TAG_GAUGE + slot, attribute, 100, Vec2(1, 1));
    }
}

// Both bars hang off the body point: the HP frame 70 below it and the gauge 25 below that, so a
// body at y 500 has them at 430 and 405. buffHolder is a fraction of the HP frame's size, (1, 1)
// being its top right corner and (0, 1) its top left.
void Battle::addBars(Vec2 body, int z, int hpTag, int gaugeTag, int attribute, float hpPercent, Vec2 buffHolder)
{
    auto* hpFrame = Sprite::create("bar_frame_back.png");
    hpFrame->setPosition(body.x, body.y - 70);
    addChild(hpFrame, z, hpTag);
    FightWidgets::bar(hpFrame, "bar_color1.png", "bar_frame.png", "timerHP", hpPercent);
    const Size frameSize = hpFrame->getContentSize();
    // Attribute 0 means none and has no icon.
    if (attribute != 0) {
        auto* icon = Sprite::create("icon_zokusei" + std::to_string(attribute) + "_mini.png");
        icon->setPosition(0, frameSize.height * 0.5f);
        hpFrame->addChild(icon);
    }
    auto* holder = Sprite::create("buff/icon_buff_bg.png");
    // Hidden until there is a buff icon to show.
    holder->setVisible(false);
    holder->setPosition(frameSize.width * buffHolder.x, frameSize.height * buffHolder.y + 50);
    hpFrame->addChild(holder, 0, "skillBDIconBG");

    auto* gaugeFrame = Sprite::create("bar_frame_back.png");
    gaugeFrame->setPosition(hpFrame->getPositionX(), hpFrame->getPositionY() - 25);
    addChild(gaugeFrame, z, gaugeTag);
    // A random start keeps combatants of equal speed from acting in step. gaugeStart gives 0 to
    // 90, so no gauge begins full; a draw of 200 gives 18, and one that is negative as a signed
    // number gives 0.
    FightWidgets::bar(gaugeFrame, "bar_color2.png", "bar_frame.png", "timerMP", gaugeStart(engine::arc4random()));
}

void Battle::setEnemyCharacters()
{
    const bool arena = mBattleMode == MODE_ARENA || mBattleMode == MODE_ARENA_AUTO;
    // A mode that is neither stage nor arena gets an empty list, and then the clock is not started
    // here.
    const std::vector<EnemyEntry> entries = mBattleMode == MODE_STAGE ? stageLineUp()
        : arena                                                       ? arenaLineUp()
                                                                      : std::vector<EnemyEntry> {};
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (i >= PLACES) {
            log("Battle: enemy %d (chara %d) has no place on the field and is left out", i,
                entries[static_cast<std::size_t>(i)].charaID);
            continue;
        }
        // A refused entry leaves its place empty and the rest keep their own index, which the
        // saved arena hit points are also looked up by.
        if (!recordEnemy(i, entries[static_cast<std::size_t>(i)]))
            continue;
        placeEnemy(i);
        // The flag lets only the first enemy placed start the clock and the one-second icon timer,
        // however many follow.
        if (!mIconShowFlag) {
            mIconShowFlag = true;
            startClock();
            schedule(schedule_selector(Battle::updateSkillBDIcon), 1.0f);
        }
    }
}

// Every boss row appears once, followed by as many weighted draws from the other rows as the
// stage's escort count. One boss row and a count of 2 give three entries, the boss at index 0.
std::vector<Battle::EnemyEntry> Battle::stageLineUp()
{
    auto* common = Common::getInstance();
    const std::string id = std::to_string(common->mStageID);
    std::string table;
    std::string masterTable;
    if (common->mStageType == 1) {
        table = "stage/stage_" + id;
        masterTable = "stage_master";
    } else if (common->mStageType == 2) {
        table = "spstage/spstage_" + id;
        masterTable = "spstage_master";
    } else {
        log("Battle: stage kind %d has no tables; no enemies", common->mStageType);
        return {};
    }
    const Common::Table master = common->getCSV(masterTable);
    // Stays 0 when the master table has no row for the stage, which leaves the bosses alone.
    int count = 0;
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID) {
            count = common->cellInt(master, row, StageMasterEscorts::Escorts);
            break;
        }

    const Common::Table rows = common->getCSV(table);
    std::vector<EnemyEntry> lineUp;
    std::vector<EnemyEntry> drawable;
    std::vector<int> weights;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (Common::cell(rows, row, StageWave::Boss) == "1") {
            lineUp.push_back(EnemyEntry::fromStageRow(rows, row));
        } else {
            // Row and weight are pushed together, because the drawn index into weights is used on
            // drawable.
            drawable.push_back(EnemyEntry::fromStageRow(rows, row));
            weights.push_back(common->cellInt(rows, row, StageWave::Weight));
        }
    }
    for (int n = 0; n < count; ++n) {
        const int drawn = EnemyDraw::draw(weights);
        if (drawn < 0) {
            log("Battle: %s has no weight to draw %d enemies from", table.c_str(), count);
            break;
        }
        // The row stays in the pool, so the same enemy can be drawn again.
        lineUp.push_back(drawable[static_cast<std::size_t>(drawn)]);
    }
    return lineUp;
}

std::vector<Battle::EnemyEntry> Battle::arenaLineUp()
{
    return EnemyEntry::arenaRound();
}

// Returns false before writing to any map, so an enemy left out leaves no half-filled record that
// would count as a combatant.
bool Battle::recordEnemy(int index, const EnemyEntry& entry)
{
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    const int masterRow = entry.charaID - 1;
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(entry.charaID));
    const int levelRow = entry.level - 1;
    // Ids and levels count from 1, so a 0 in either gives row -1 and is caught here along with
    // rows past the table's end.
    if (masterRow < 0 || masterRow >= static_cast<int>(master.size()) || levelRow < 0
        || levelRow >= static_cast<int>(levels.size())) {
        log("Battle: enemy %d: chara %d level %d has no table rows; left out", index, entry.charaID, entry.level);
        return false;
    }
    float maxHP = EnemyEntry::ownUnlessSet(entry.hp, levels, levelRow, CharaLevel::HP);
    // Starts full; only an arena entry not marked fullHP has saved hit points looked up.
    float currentHP = maxHP;
    const bool arena = mBattleMode == MODE_ARENA || mBattleMode == MODE_ARENA_AUTO;
    if (arena && !entry.fullHP && !EnemyEntry::savedArenaHP(common->mArenaMode, index, maxHP, currentHP))
        return false; // down earlier in the round
    const float attack = EnemyEntry::ownUnlessSet(entry.attack, levels, levelRow, CharaLevel::Attack);
    const float defense = EnemyEntry::ownUnlessSet(entry.defense, levels, levelRow, CharaLevel::Defense);
    const float speed = EnemyEntry::ownUnlessSet(entry.speed, levels, levelRow, CharaLevel::Speed);

    mEnemyCharaStatuses[index] = { { "charaID", entry.charaID },
                                   { "level", entry.level },
                                   { "SSID", common->cellInt(master, masterRow, CharaMasterParty::SSId) },
                                   { "attributeID", common->cellInt(master, masterRow, CharaMasterParty::Attribute) },
                                   { "criticalRate", static_cast<int>(common->getRate(1)) },
                                   { "criticalDamage", static_cast<int>(common->getRate(2)) },
                                   { "recoverySkill", 100 },
                                   { "coefficientWeak", 0 },
                                   { "coefficientStrong", 0 } };
    // Entries carry one attack and one defense value, which serve for both the physical and the
    // magic stat.
    mEnemyCharaBattleStatuses[index] = { { "maxHP", maxHP },           { "currentHP", currentHP },
                                         { "physicsAttack", attack },  { "magicAttack", attack },
                                         { "physicsDefense", defense }, { "magicDefense", defense } };
    mEnemyCharaSpeeds[index] = { { "speedOriginal", speed }, { "currentSpeed", speed } };

    const Common::Table skills = common->getCSV("skill_master");
    auto& list = mEnemyCharaSkills[index];
    // Entry 0 is skill "0" with an endless count, so the list is never empty and the skill index
    // set to 0 below always points at something.
    list = { { { "skillID", "0" }, { "count", "∞" }, { "name", common->getText(59) } } };
    // Gathers the skills learned on the way up to the enemy's level. The level is tested after the
    // row's skill is added, so its own level counts: at level 3, with skills at levels 1 and 3,
    // the list has three entries including entry 0.
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        const std::string skill = Common::cell(levels, row, CharaLevelAbility::SkillId);
        if (skill != "0")
            list.push_back({ { "skillID", skill },
                             { "count", Common::cell(levels, row, CharaLevelAbility::SkillCount) },
                             { "name", Common::cell(skills, common->stoi(skill) - 1, SkillMaster::Name) } });
        if (common->cellInt(levels, row, CharaLevelAbility::Level) == entry.level)
            break;
    }
    auto& statuses = mEnemyCharaSkillStatus[index];
    auto& bdTurns = mEnemyCharaSkillBDTurns[index];
    auto& bdRates = mEnemyCharaSkillBDRates[index];
    auto& resistances = mEnemyCharaStatusResistances[index];
    // Every status, buff kind and resistance gets its key now. Rates and resistances are
    // percentages, so 100 changes nothing, while 0 means no status and no turns left.
    for (int status = 1; status <= 10; ++status)
        statuses[status] = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        bdTurns[kind] = 0;
        bdRates[kind] = 100;
    }
    for (int status = 1; status <= 5; ++status)
        resistances[status] = 100;
    // -1 stands for no inflicter, as 0 is a valid index.
    mEnemyCharaStatus1Source[index] = -1;
    mEnemyCharaStatus4Source[index] = -1;
    mEnemyCharaSkillIndex[index] = 0;
    return true;
}

// Reads the maps recordEnemy has filled, so it may only run after that returned true.
void Battle::placeEnemy(int index)
{
    auto& stats = mEnemyCharaStatuses[index];
    std::string id = std::to_string(stats["SSID"]);
    auto* player = figure(id);
    if (id == "0")
        stats["SSID"] = 0;
    const Vec2 body = standPoint(index, false);
    player->setFlippedX(true);
    player->setPosition(body);
    addChild(player, kStands[index].z, TAG_ENEMY_BODY + index);

    auto* area = Sprite::create("target.png");
    // Not drawn; it serves as the node the listener is tied to and as the area passed to
    // onEnemyTouched.
    area->setVisible(false);
    area->setScale(0.2f);
    area->setPosition(body);
    addChild(area, 0, TAG_ENEMY_TOUCH + index);
    auto* listener = EventListenerTouchOneByOne::create();
    // A touch that onEnemyTouched accepts goes no further to listeners behind this one.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, area, index](Touch* touch, Event*) { return onEnemyTouched(touch, area, index); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);

    const auto& battle = mEnemyCharaBattleStatuses[index];
    // An arena enemy may come in wounded: 300 of 1200 starts the bar at 25. The test avoids
    // dividing by a maximum of 0.
    const float percent = battle.at("maxHP") > 0 ? battle.at("currentHP") / battle.at("maxHP") * 100 : 0;
    addBars(body, kStands[index].z + 1, TAG_ENEMY_HP_BAR + index, TAG_ENEMY_GAUGE + index, stats["attributeID"], percent,
            Vec2(0, 1));
}
