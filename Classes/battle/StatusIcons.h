#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The pictures of a combatant's statuses and buffs/debuffs, shared by both battle scenes.
class StatusIcons {
public:
    StatusIcons() = delete;

    // "skillStatusID<id>" of status `id`.
    static std::string iconName(int statusID);
    // The status icons of `ids` in a row on top of `frame` (an HP bar), in infliction order,
    // each named by iconName; the frame's earlier ones go first.
    static void setRow(engine::Node* frame, const std::vector<int>& ids);
    // The list of `key`, null without one.
    static const std::vector<int>* listOf(const std::map<int, std::vector<int>>& lists, int key);
    // One buff/debuff background: hidden without kinds; else the first second shows the first
    // kind alone, then every second the next kind with its arrow (up at rate 100 or more).
    static void refreshBuffFrame(
        engine::Node* frame, const std::vector<int>* kinds, std::map<int, int>& rates, int& cursor);
};
