#include "Town/MissionLayer.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

MissionLayer* MissionLayer::create()
{
    auto* layer = new MissionLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MissionLayer::~MissionLayer() = default;

bool MissionLayer::init()
{
    return initWithTitle("ミッション");
}

void MissionLayer::showMission(int missionId)
{
    mMissionId = missionId;
    auto* data = kesh::GameData::getInstance();
    auto row = data ? data->getMissionInfo(missionId) : engine::ValueMap {};
    if (!row.empty())
        setText(kesh::Row::getString(row, "name"));
}
