/*
 * Puts the enemies on the arena and moves a beaten round on. setEnemyCharacters reads the stored
 * HP, lets advanceRound step on when everyone is down, and otherwise draws figures with HP bars.
 * setPVPEnemyCharacters draws the opponent's party with levels and no bars. The index ties the
 * data together: entry i of the line-up stands at place i, and its HP is the row with id i + 1.
 * This holds only while the ids in the HP table run from 1 without gaps.
 */
#include "arena/Arena.h"

#include "arena/ArenaColumns.h"
#include "arena/ArenaWidgets.h"
#include "arena/rules/LineUpRules.h"

#include "CharaFigure.h"
#include "UD.h"
#include "WXSqlite.h"
#include "battle/FightWidgets.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <string>

using engine::Vec2;

namespace {

constexpr int kFigureZ = 0;
// Bars, marks and levels stand just above their character.
constexpr int kMarkZ = kFigureZ + 1;
// How far below a character's position its bar, mark and level are placed.
constexpr float kMarkDrop = 70;

const char* enemyTable(int kind)
{
    return kind == 1 ? "arena_daily_enemy" : "arena_enemy";
}

const char* roundTable(int kind)
{
    return kind == 1 ? "arena_daily" : "arena";
}

// Name of the CSV that lists the rounds. The daily kind has one for each day: a stored 3 gives
// "arenadaily_3", while 0 or less falls back to "arenadaily_1".
std::string roundsName(int kind)
{
    if (kind != 1)
        return "arena";
    const int day = UD::loadInt("DayOfWeekID");
    return "arenadaily_" + std::to_string(day < 1 ? 1 : day);
}

// Row ids start at 1 and indexes at 0, so entry 0 is "id = 1".
std::string idIs(std::size_t index)
{
    return "id = " + std::to_string(index + 1);
}

// The HP a line-up entry stands with, logged when it cannot be found.
bool lineUpHp(const Common::IntMap& entry, const Common::FloatMap& values, int& hp)
{
    Common* common = Common::getInstance();
    const int chara = entry.count("charaID") ? entry.at("charaID") : 0;
    const int level = entry.count("charaLevel") ? entry.at("charaLevel") : 0;
    const float value = values.count("HP") ? values.at("HP") : -1.0f;
    // An HP of -1, which also stands in for a missing one, means that it has to come from the
    // character's level. Only then is the level table loaded; otherwise an empty one is passed.
    const Common::Table levels = value == -1.0f ? common->getCSV("chara/chara_" + std::to_string(chara)) : Common::Table{};
    if (LineUpRules::entryHp(value, levels, level, hp))
        return true;
    engine::log("Arena: \"chara/chara_%d\" has no row for level %d", chara, level);
    return false;
}

// One entry made ready for drawing. It carries the character id along with the row, so that a
// character without a row can still be named in the log or the popup.
struct Standing {
    int chara = 0;
    int masterRow = -1; // -1: "chara_master" lacks the character
    Vec2 at;            // on the screen
};

// Each entry of a line-up (five at most) with its master row and its place on the screen.
std::vector<Standing> standings(const std::vector<Common::IntMap>& lineUp, const Common::Table& master)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const auto positions = LineUpRules::enemyPositions(static_cast<int>(lineUp.size()));
    std::vector<Standing> out;
    for (std::size_t i = 0; i < lineUp.size() && i < positions.size(); ++i) {
        // Each entry must have "charaID". One whose character is unknown is kept with row -1,
        // because dropping it would shift the later places away from their entries and HP rows.
        const int chara = lineUp[i].at("charaID");
        out.push_back({chara, LineUpRules::masterRow(master, chara),
                       Vec2(positions[i].x * visible.width, positions[i].y * visible.height)});
    }
    return out;
}

// The small attribute mark of a master row; null for a character of no attribute.
engine::Sprite* attributeMark(const Common::Table& master, int row)
{
    const std::string attribute = Common::cell(master, row, ArenaColumns::CharaAttribute);
    // The attribute is a number held as text: "0" gives no mark, "3" gives
    // "icon_zokusei3_mini.png".
    if (Common::getInstance()->stoi(attribute) == 0)
        return nullptr;
    return ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
}

} // namespace

// Works on the line-up Common calls current, so a new round must be stored before this is called.
// Entry 0 with 1200 HP sets max_hp and current_hp to 1200 where id = 1. The rows change together
// or not at all, and having nothing to write counts as success.
bool Arena::fillEnemyHp()
{
    Common* common = Common::getInstance();
    const auto lineUp = common->getCurrentArenaEnemyCharacters();
    const auto values = common->getCurrentArenaEnemyCharactersFloat();
    const char* table = enemyTable(common->mArenaMode);
    std::vector<WXSqlite::Statement> writes;
    for (std::size_t i = 0; i < lineUp.size() && i < values.size(); ++i) {
        int hp = 0;
        if (!lineUpHp(lineUp[i], values[i], hp))
            continue;
        writes.push_back({TextFormat::format("UPDATE %s SET max_hp = %d, current_hp = %d WHERE %s",
                                             {std::string(table), hp, hp, idIs(i)})});
    }
    return writes.empty() || WXSqlite::getInstance()->runInTransaction(table, writes);
}

// Two writes in a fixed order: first the round, then the HP, which fillEnemyHp takes from the
// round now current. Leaving round 7 stores 8 only where 7 still stands.
bool Arena::advanceRound(int round)
{
    const int kind = Common::getInstance()->mArenaMode;
    WXSqlite* db = WXSqlite::getInstance();
    const char* table = roundTable(kind);
    // Guarded by the round read, so a missing row or a second advance changes nothing.
    const WXSqlite::Statement advance{
        TextFormat::format("UPDATE %s SET round = %d WHERE id = 1 AND round = %d", {std::string(table), round + 1, round}),
        WXSqlite::Statement::Check::ChangesRow};
    if (!db->runInTransaction(table, std::vector<WXSqlite::Statement>{advance})) {
        engine::log("Arena: round %d could not be left; the line-up stands as it is", round);
        return false;
    }
    if (!fillEnemyHp()) {
        // Without full rows the next build would find everyone down again and skip a round.
        engine::log("Arena: the HP of round %d were not written; the round goes back", round + 1);
        // The advance was already committed in a transaction of its own, so undoing it takes
        // another write.
        db->updateData(table, TextFormat::format("round = %d", {round}), "id = 1");
        return false;
    }
    reload();
    return true;
}

engine::Node* Arena::addCharacter(const std::string& animationId, const Vec2& position, const std::string& name)
{
    ss::Player* figure = CharaFigure::createStanding(CharaFigure::resolveId(animationId));
    figure->setScale(0.5f);
    figure->setPosition(position);
    addChild(figure, kFigureZ, name);
    return figure;
}

void Arena::setEnemyCharacters()
{
    Common* common = Common::getInstance();
    const int kind = common->mArenaMode;
    const auto lineUp = LineUpRules::firstFive(common->getCurrentArenaEnemyCharacters(), "round's line-up");
    const auto values = common->getCurrentArenaEnemyCharactersFloat();

    WXSqlite* db = WXSqlite::getInstance();
    const char* table = enemyTable(kind);
    // Sorted by id, so that rows[i] is the same row that idIs(i) writes to further down.
    std::vector<LineUpRules::HpRow> rows;
    for (auto& row : db->selectData("max_hp, current_hp", table, "id > 0 ORDER BY id ASC"))
        rows.push_back({row["max_hp"], row["current_hp"]});
    if (rows.empty())
        engine::log("Arena: no row of %s could be read; the round stays", table);

    const int round = common->getCurrentArenaRound();
    // The last round is not left, so its beaten enemies stay. A failed advance falls through and
    // draws the present line-up; after a successful one drawing stops here, because a new arena is
    // taking this one's place.
    if (LineUpRules::allDefeated(rows) && round < LineUpRules::lastRound(common->getCSV(roundsName(kind)))
        && advanceRound(round))
        return;

    const Common::Table master = common->getCSV("chara_master");
    const std::vector<Standing> places = standings(lineUp, master);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Standing& place = places[i];
        if (place.masterRow < 0) {
            engine::log("Arena: enemy %d is not in \"chara_master\" and is left out", place.chara);
            continue;
        }
        engine::Node* figure = addCharacter(Common::cell(master, place.masterRow, ArenaColumns::CharaAnimation),
                                            place.at, "enemyCharacter" + std::to_string(i));
        if (i >= rows.size()) {
            engine::log("Arena: enemy %zu has no HP row and stands without a bar", i + 1);
            continue;
        }
        LineUpRules::HpRow hp = rows[i];
        int full = 0;
        if (i < values.size() && lineUpHp(lineUp[i], values[i], full)) {
            // Stored HP above what the line-up gives now is cut down, and a column is written only
            // if it changed: with 1000 as full, 1200 of 1500 becomes 1000 of 1000. The bar uses
            // the cut values whether or not the writes went through.
            const LineUpRules::Lowered lowered = LineUpRules::lowerTo(hp, full);
            if (lowered.maxChanged)
                db->updateData(table, TextFormat::format("max_hp = %i", {full}), idIs(i));
            if (lowered.currentChanged)
                db->updateData(table, TextFormat::format("current_hp = %i", {full}), idIs(i));
            hp = lowered.row;
        }
        // A beaten enemy is hidden but its bar and mark remain, since they hang on the screen and
        // not on the figure.
        figure->setVisible(hp.current >= 1);

        engine::Sprite* back = ArenaWidgets::sprite("bar_frame_back.png");
        back->setPosition(place.at.x, place.at.y - kMarkDrop);
        addChild(back, kMarkZ, "enemyHpBG" + std::to_string(i));
        FightWidgets::bar(back, "bar_color1.png", "bar_frame.png", "hpBar", LineUpRules::fillPercent(hp));
        if (engine::Sprite* mark = attributeMark(master, place.masterRow)) {
            mark->setPosition(0, back->getContentSize().height / 2);
            back->addChild(mark, 1, "attribute");
        }
    }
}

// Unlike the rounds, nothing is read from or written to the HP tables here. Each entry needs
// "charaID" and "charaLevel"; a missing evolution count is taken as 0, and animationId picks the
// figure by it.
void Arena::setPVPEnemyCharacters()
{
    Common* common = Common::getInstance();
    const auto lineUp = LineUpRules::firstFive(common->getCurrentArenaEnemyCharacters(), "opponent's party");
    const Common::Table master = common->getCSV("chara_master");
    const std::vector<Standing> places = standings(lineUp, master);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Standing& place = places[i];
        if (place.masterRow < 0) {
            // The server knows a character this resource set lacks: only a restart mends it.
            setRestartConfirmationPopup(place.chara);
            // Figures placed before the unknown character stay under the popup; the rest of the
            // party is not drawn.
            return;
        }
        const int evolution = lineUp[i].count("charaEvolutionCount") ? lineUp[i].at("charaEvolutionCount") : 0;
        addCharacter(LineUpRules::animationId(master, place.masterRow, evolution), place.at,
                     "enemyCharacter" + std::to_string(i));
        const Vec2 marks(place.at.x, place.at.y - kMarkDrop);
        if (engine::Sprite* mark = attributeMark(master, place.masterRow)) {
            // Mark and level share one point: the mark is anchored at its right edge and ends
            // there, the level at its left edge and begins there, so the pair is joined below the
            // figure whatever the widths.
            mark->setAnchorPoint(Vec2(1, 0.5f));
            mark->setPosition(marks);
            addChild(mark, kMarkZ, "enemyAttribute" + std::to_string(i));
        }
        engine::Label* level = ArenaWidgets::label(common->formatText(34, {lineUp[i].at("charaLevel")}), 20);
        level->setAnchorPoint(Vec2(0, 0.5f));
        level->setPosition(marks);
        addChild(level, kMarkZ, "enemyLevelText" + std::to_string(i));
    }
}

void Arena::setVsIcon()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* vs = ArenaWidgets::sprite("icon_vs.png");
    vs->setPosition(0.5f * visible.width, 0.56f * visible.height);
    addChild(vs, 0, "vsIcon");
}
