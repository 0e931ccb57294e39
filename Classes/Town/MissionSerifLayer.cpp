#include "Town/MissionSerifLayer.h"

#include "Town/Common/Row.h"

MissionSerifLayer* MissionSerifLayer::create()
{
    auto* layer = new MissionSerifLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MissionSerifLayer::~MissionSerifLayer() = default;

bool MissionSerifLayer::init()
{
    return initWithTitle("");
}

void MissionSerifLayer::showSerif(const engine::Vec2&, const engine::ValueVector& pages)
{
    if (!pages.empty())
        setText(kesh::Row::getString(pages.front().asValueMap(), "serif"));
}

void MissionSerifLayer::onClose()
{
    if (mCallback) {
        auto callback = mCallback;
        callback(mMissionId);
    }
}
