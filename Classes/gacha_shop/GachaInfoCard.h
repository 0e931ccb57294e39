#pragma once

#include <functional>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The character info card "frame_info2.png" of the gacha's carousel and presentations: name,
// attribute, rarity pips, level line, looping figure, four stat rows with grade bars (the
// speed row built but never seen) and the info button. Its anchor is the middle of its top edge.
class GachaInfoCard {
public:
    GachaInfoCard() = delete;

    // onInfo runs on the info button's touch end, after "se_touch". With speedBackShown the
    // speed row's empty bar background stays visible (the carousel's card).
    static engine::Sprite* create(int charaId, int level, bool speedBackShown, const std::function<void()>& onInfo);
    // The skill list of the character kind, added to parent at z.
    static void openSkillList(engine::Node* parent, int charaId, int z);
};
