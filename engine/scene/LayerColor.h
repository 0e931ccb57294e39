#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha becomes the node's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Of the visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    std::string getDescription() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
};

} // namespace engine
