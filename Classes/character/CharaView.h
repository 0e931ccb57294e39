#pragma once

#include "Common.h"

#include "engine/base/Types.h"

#include <string>

namespace engine {
class Node;
}
namespace ss {
class Player;
}

// What every character screen shows of a character, worked out and drawn in one place: the
// stats with the evolution factors, the level cap and break-through price, the signed
// differences of the next level, the rarity and evolution marks and the standing figure.
class CharaView {
public:
    CharaView() = delete;

    struct Stats {
        int hp = 0;
        int attack = 0;
        int defense = 0;
        double speed = 0;
        std::string speedText; // as shown: the table's text, or "%0.2f" after the factors
    };
    // Row level - 1 of the level table; with evolutionCount above 0 times the percentages of
    // "evolution" row count - 1 (integers to the nearest, halves away from zero). A missing
    // evolution row is logged and leaves the stats unchanged.
    static Stats shownStats(const Common::Table& levels, int level, int evolutionCount);

    // The level of the table's last row.
    static int maxLevel(const Common::Table& levels);
    // Diamonds of the next level-up: the first break-through row whose level - 1 is level, else 0.
    static int breakthroughPrice(const Common::Table& breakthroughs, int level);
    // The level a character stops at until its next break-through: one below the smallest
    // break-through level above level, never above the maximum. With no break-through level
    // above, the maximum itself.
    static int levelCap(const Common::Table& breakthroughs, int level, int maxLevel);

    struct Difference {
        std::string text;
        engine::Color4B colour;
    };
    // "＋5" yellow, "±0" white, "－5" red.
    static Difference statDifference(int difference);
    // Less speed is better: "－0.05" red for more, "＋0.05" yellow for less, "±0.00" white.
    static Difference speedDifference(double difference);

    // Rarity "icon_try.png" marks, then one "icon_evolution.png" per phase, in a row from
    // first (the first mark's centre), 29 x scale apart; named "mark0", "mark1" ...
    static void addMarks(engine::Node* parent, int rarity, int phase, float scale, const engine::Vec2& first);

    // The animation id shown: the evolution's "SSID" when it has one, else the master's.
    static std::string figureId(const std::string& masterId, const Common::IntMap& evolution);
    // The picture "chara/%s.png" of the evolution's "iconID", else of the master's icon id.
    static std::string iconPicture(const std::string& masterIconId, const Common::IntMap& evolution);
    // The standing figure of an animation id, the placeholder's when its file is missing; the
    // player's tag holds the id used.
    static ss::Player* createFigure(const std::string& id);
};
