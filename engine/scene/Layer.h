#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: covers the visible size and ignores its anchor for position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

protected:
    Layer() = default;
};

} // namespace engine
