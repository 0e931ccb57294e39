#pragma once

#include "engine/base/Log.h"
#include "engine/base/Types.h"

#include <string>
#include <vector>

// What the arena's line-ups and party row work out before anything is drawn: where each one
// stands, the stored enemy HP against the line-up's, and which figure a PVP opponent's
// character shows.
class LineUpRules {
public:
    using Table = std::vector<std::vector<std::string>>;

    LineUpRules() = delete;

    // The position tables end here.
    static constexpr int MAX_SIZE = 5;
    static constexpr float PARTY_Y = 0.472f;

    // The first MAX_SIZE entries; more, and none at all, are logged as what.
    template <typename Entries>
    static Entries firstFive(Entries entries, const char* what)
    {
        if (entries.empty())
            engine::log("Arena: the %s has no one in it", what);
        if (entries.size() > static_cast<std::size_t>(MAX_SIZE)) {
            engine::log("Arena: the %s has %zu members, the first %d stand", what, entries.size(), MAX_SIZE);
            entries.resize(MAX_SIZE);
        }
        return entries;
    }

    // Fractions of the visible size, in line-up order; empty outside 1 .. MAX_SIZE.
    static std::vector<engine::Vec2> enemyPositions(int count);
    // Fractions of the visible width, in party slot order; empty outside 1 .. MAX_SIZE.
    static std::vector<float> partyX(int count);

    struct HpRow {
        int max = 0;
        int current = 0;
    };
    // No row with HP left. Rows beyond the line-up count too; no rows at all is no proof.
    static bool allDefeated(const std::vector<HpRow>& rows);

    struct Lowered {
        HpRow row;
        bool maxChanged = false;
        bool currentChanged = false;
    };
    // A line-up HP below the stored values brings them down to it; a larger one changes nothing.
    static Lowered lowerTo(const HpRow& stored, int lineUpHp);
    // How full the bar stands, 0 to 100; empty when there is no maximum.
    static float fillPercent(const HpRow& row);

    // The HP an entry stands with: its table value, or at exactly -1 the character's own HP
    // (column 6 of row level - 1 of its level table), truncated toward zero. False when that
    // row is missing.
    static bool entryHp(float value, const Table& levels, int level, int& hp);

    // The "chara_master" row whose column 0 is charaId, -1 when there is none.
    static int masterRow(const Table& master, int charaId);
    // The animation id of the master row for a character evolved evolutionCount times: the
    // phase whose last count it has not passed, else the base one.
    static std::string animationId(const Table& master, int row, int evolutionCount);

    // Column 0 of the last row of a round table; 0 for an empty one.
    static int lastRound(const Table& rounds);
};
