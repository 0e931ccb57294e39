/*
 * Turns a character's table rows and evolution map into the stats, texts, pictures and marks that
 * the screens show, keeping no state between calls. The caller loads the level and break-through
 * tables and passes them in, while the evolution factors are read here when stats are asked for.
 * Levels and evolution counts start at 1 and table rows at 0, hence the steps of one throughout.
 * maxLevel is meant to feed levelCap, and the signed differences take a plain subtraction of two
 * results of shownStats.
 */
#include "character/CharaView.h"

#include "CharaFigure.h"
#include "TextFormat.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaTableColumns.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace {

const engine::Color4B kYellow(255, 255, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kRed(255, 0, 0, 255);

std::string twoDecimals(double value)
{
    return TextFormat::format("%0.2f", {value});
}

} // namespace

CharaView::Stats CharaView::shownStats(const Common::Table& levels, int level, int evolutionCount)
{
    Common* common = Common::getInstance();
    const int row = level - 1;
    Stats stats;
    stats.hp = common->cellInt(levels, row, CharaLevel::HP);
    stats.attack = common->cellInt(levels, row, CharaLevel::Attack);
    stats.defense = common->cellInt(levels, row, CharaLevel::Defense);
    // The text is kept beside the number so that a character without evolutions shows its speed
    // exactly as the table writes it: "1.5" stays "1.5" and does not become "1.50".
    stats.speedText = Common::cell(levels, row, CharaLevel::Speed);
    stats.speed = common->stof(stats.speedText);
    if (evolutionCount <= 0)
        return stats;
    Common::Table factors = common->getCSV("evolution");
    const int factorRow = evolutionCount - 1;
    // Only the upper end needs a check, because the count is above 0 here. Count 3 reads row 2, so
    // the table needs at least three rows for it.
    if (factorRow >= static_cast<int>(factors.size())) {
        engine::log("chara: no evolution row for count %d, stats shown without factors", evolutionCount);
        return stats;
    }
    // Turns a percentage into a multiplier: a cell of 115 gives 1.15, and 333 HP become 382.95,
    // rounded to 383.
    auto factor = [&](int column) { return common->cellInt(factors, factorRow, column) * 0.01; };
    stats.hp = static_cast<int>(std::lround(stats.hp * factor(EvolutionTable::HP)));
    stats.attack = static_cast<int>(std::lround(stats.attack * factor(EvolutionTable::Attack)));
    stats.defense = static_cast<int>(std::lround(stats.defense * factor(EvolutionTable::Defense)));
    stats.speedText = twoDecimals(stats.speed * factor(EvolutionTable::Speed));
    // Read back from the text so that number and display agree: 1.37 at 95 percent is 1.3015,
    // shown as "1.30" and kept as 1.3.
    stats.speed = common->stof(stats.speedText);
    return stats;
}

int CharaView::maxLevel(const Common::Table& levels)
{
    // Without this an empty table would be asked for row -1.
    if (levels.empty())
        return 0;
    return Common::getInstance()->cellInt(levels, static_cast<int>(levels.size()) - 1, CharaLevel::Level);
}

int CharaView::breakthroughPrice(const Common::Table& breakthroughs, int level)
{
    Common* common = Common::getInstance();
    // The price belongs to the step into the break-through level: a row for level 20 is charged at
    // level 19 and at no other level.
    for (int row = 0; row < static_cast<int>(breakthroughs.size()); ++row)
        if (common->cellInt(breakthroughs, row, Breakthrough::Level) - 1 == level)
            return common->cellInt(breakthroughs, row, Breakthrough::Diamond);
    return 0;
}

int CharaView::levelCap(const Common::Table& breakthroughs, int level, int maxLevel)
{
    Common* common = Common::getInstance();
    // Walked from the last row, so with ascending rows the smallest level above wins.
    int cap = maxLevel;
    // With rows 20, 40 and 60 at level 20, row 60 sets 59, row 40 lowers it to 39, and row 20 is
    // not above the level, so the cap is 39. At level 19 the cap is 19, the character's own level.
    for (int row = static_cast<int>(breakthroughs.size()) - 1; row >= 0; --row) {
        const int breakthrough = common->cellInt(breakthroughs, row, Breakthrough::Level);
        if (breakthrough > level)
            cap = breakthrough - 1;
    }
    // Break-through rows can lie beyond this character's table: with a maximum of 50, level 45 and
    // a row for 60, the walk gives 59 and the result is 50.
    return cap > maxLevel ? maxLevel : cap;
}

CharaView::Difference CharaView::statDifference(int difference)
{
    const char* prefix = difference > 0 ? "＋" : difference < 0 ? "－" : "±";
    const engine::Color4B& colour = difference > 0 ? kYellow : difference < 0 ? kRed : kWhite;
    // The absolute value keeps the number's own minus from following the full-width sign.
    return {TextFormat::format("%s%d", {std::string(prefix), std::abs(difference)}), colour};
}

CharaView::Difference CharaView::speedDifference(double difference)
{
    // Compared as shown, so a rounding remainder is no change.
    const double shown = std::round(difference * 100) / 100;
    // The signs run against the arithmetic: a speed going from 1.20 to 1.25 gives "－0.05" in red.
    // A difference of 0.004 rounds to 0 and takes the neutral sign.
    const char* prefix = shown > 0 ? "－" : shown < 0 ? "＋" : "±";
    const engine::Color4B& colour = shown > 0 ? kRed : shown < 0 ? kYellow : kWhite;
    // fabs also clears a negative zero, which rounding -0.004 leaves behind and which would print
    // as "-0.00".
    return {std::string(prefix) + twoDecimals(std::fabs(shown)), colour};
}

void CharaView::addMarks(engine::Node* parent, int rarity, int phase, float scale, const engine::Vec2& first)
{
    // One running index places both kinds without a gap: rarity 3 and phase 1 give "mark0" to
    // "mark2" for the rarity and "mark3" for the evolution.
    for (int i = 0; i < rarity + phase; ++i) {
        engine::Sprite* mark = ArenaWidgets::sprite(i < rarity ? "icon_try.png" : "icon_evolution.png");
        mark->setScale(scale);
        mark->setPosition(first.x + static_cast<float>(i) * 29 * scale, first.y);
        parent->addChild(mark, 0, "mark" + std::to_string(i));
    }
}

std::string CharaView::figureId(const std::string& masterId, const Common::IntMap& evolution)
{
    // A missing entry and a stored 0 both mean that the evolution has no figure of its own.
    auto found = evolution.find("SSID");
    return found != evolution.end() && found->second != 0 ? std::to_string(found->second) : masterId;
}

std::string CharaView::iconPicture(const std::string& masterIconId, const Common::IntMap& evolution)
{
    auto found = evolution.find("iconID");
    const std::string id = found != evolution.end() && found->second != 0 ? std::to_string(found->second) : masterIconId;
    return "chara/" + id + ".png";
}

ss::Player* CharaView::createFigure(const std::string& id)
{
    // Resolved before the figure is made, so that the picture and the tag come from the same id
    // even when the placeholder steps in.
    const std::string shown = CharaFigure::resolveId(id);
    ss::Player* player = CharaFigure::createStanding(shown);
    player->setTag(Common::getInstance()->stoi(shown));
    return player;
}
