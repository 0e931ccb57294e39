#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Scene;
namespace ui {
class Layout;
}
} // namespace engine

// The stage select of Common::mStageType: the reached normal stages newest first (1) or the
// open special stages (2), each row with its drop icons. A row stores the stage and opens its
// battle; the footer's tabs switch the list by building the screen anew.
class Stage : public engine::Layer {
public:
    // A new scene (not named) holding a new stage select.
    static engine::Scene* createScene();
    static Stage* create();
    ~Stage() override;
    bool init() override;

    void setBG();
    void setHeader();
    void setList();
    void setFooter();
    // Every 1.0 s on the special list: a subtitle scrolled out to its end starts over.
    void updateTextScroll(float dt);

    // The reached normal stages, newest first.
    static std::vector<int> reachedStages();

    static constexpr int LIST_TAG = 106;
    static constexpr int SCROLLER_TAG = 105;
    static constexpr int OVERLAY_Z = 109;

private:
    Stage() = default;
    engine::ui::Layout* makeRow(const std::string& picture, const std::string& name);
    void addDropIcons(engine::ui::Layout* row, const std::vector<std::vector<std::string>>& items, int column,
                      const std::string& stage);
    void addMarquee(engine::ui::Layout* row, const std::string& subtitle);
    void startMarquee(engine::Node* scroller);
    // Stores the chosen stage; the battle opens only when that write succeeded.
    static void choose(int type, int id);
};
