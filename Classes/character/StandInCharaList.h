#pragma once

#include <string>

namespace engine {
class Node;
}

// The character list of the growth screens' stand-ins: the sorted records' ids as one line of
// text, and the sort button that opens the sort popup on the screen.
class StandInCharaList {
public:
    StandInCharaList() = delete;

    // Replaces screen's list line "charaList" with the ids of the sorted records, only those
    // outside the party when outsideOnly.
    static void show(engine::Node* screen, bool outsideOnly = false);
    // "btn_sort.png" named "sortButton": SortLayer::create(caller) added to screen at z, by
    // default above the stand-in's own lines, which would cover its buttons.
    static void addSortButton(engine::Node* screen, const std::string& caller, int z = kPopupZ);

    static constexpr int kPopupZ = 2;
};
