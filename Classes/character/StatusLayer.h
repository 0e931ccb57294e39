#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine::ui {
class Layout;
}

// The party status sheet: for every party member its present battle values against its base
// values as signed percentages, read from the party maps of Common when it opens. Names
// itself "formationLayer", as the formation screen does.
class StatusLayer : public engine::Layer {
public:
    static StatusLayer* create();
    ~StatusLayer() override;
    bool init() override;

    // "+12%", "-5%", "+0%".
    static std::string signedPercent(int percent);
    // nearest(value / base x 100) - 100 in single precision; 0 (logged) when base is 0 or
    // either is no finite number.
    static int percentOf(float value, float base, const char* what);

private:
    engine::ui::Layout* makePanel(int id, int charaId, int level, int slot);
};
