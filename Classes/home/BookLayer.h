#pragma once

#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The character book: every kind of "chara_master" in a grid of four, the kinds ever
// obtained (table `character_book`) with a detail panel and their skill list, the others as
// black silhouettes that do not react. It only reads; its back button removes it.
class BookLayer : public engine::Layer {
public:
    static BookLayer* create();
    ~BookLayer() override;
    bool init() override;

    static constexpr int OVERLAY_Z = 109;

private:
    BookLayer() = default;
    void setHeader();
    void setGrid(engine::Node* cover);
    // Replaces the cover's "frameMoreDetail" with the panel of master row `row`.
    void showDetail(int row);
    void addRatingBars(engine::Node* panel, int row);
    // The kind's skill list above the book, on the book's parent.
    void openSkillList(int charaId);

    // "chara_master" as read when the book was opened.
    std::vector<std::vector<std::string>> mMaster;
    engine::Node* mCover = nullptr; // child
};
