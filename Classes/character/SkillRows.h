#pragma once

namespace engine::ui {
class ListView;
}

// The rows of the skill lists and of the detail sheet's list: what a character kind learns by
// level, and the skills an owned character has. A skill or ability without its master row is
// left out (logged).
class SkillRows {
public:
    SkillRows() = delete;

    // One row per skill and per ability of the kind's level table, in table order (at one
    // level the skill first), headed with the level. Rows above coverAbove get a dark cover.
    static void appendKindRows(engine::ui::ListView* list, int charaId, int coverAbove);
    // One row per character_skill row of the character, with its chance and count line.
    static void appendOwnedRows(engine::ui::ListView* list, int userCharaId);

    static constexpr int NO_COVER = 0x7fffffff;
};
