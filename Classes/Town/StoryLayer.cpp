#include "Town/StoryLayer.h"

StoryLayer* StoryLayer::create()
{
    auto* layer = new StoryLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

StoryLayer::~StoryLayer() = default;

bool StoryLayer::init()
{
    return initWithTitle("ものがたり");
}
