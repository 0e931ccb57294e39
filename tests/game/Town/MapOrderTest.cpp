// The map's drawing order: lower on the island is drawn over higher, buildings by their
// bottom edge, cats (leaving ones too) by their feet, mission marks over everything.
#include "TownStageFixture.h"

#include "Town/MapLayer.h"

namespace {

class MapOrder : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        startStage();
        mMap = MapLayer::create();
        mScene->addChild(mMap);
    }
    engine::Node* put(int tag, float y, float height)
    {
        auto* node = engine::Node::create();
        node->setContentSize(engine::Size(50, height));
        node->setPosition(100, y);
        mMap->getObjectLayer()->addChild(node, 0, tag);
        return node;
    }

    MapLayer* mMap = nullptr;
};

TEST_F(MapOrder, LowerThingsComeLaterAndMarksLast)
{
    auto* mark = put(3001, 10, 20);
    auto* building = put(5, 500, 100); // hangs from 500: its bottom is at 400
    auto* cat = put(1001, 450, 80); // stands at 450
    auto* leaving = put(-1, 420, 80); // a leaving cat still stands at 420
    auto* sameAsCat = put(1002, 450, 80); // the same key: after the earlier child
    mMap->updateZOrder(0);
    EXPECT_EQ(cat->getLocalZOrder(), 1);
    EXPECT_EQ(sameAsCat->getLocalZOrder(), 2);
    EXPECT_EQ(leaving->getLocalZOrder(), 3);
    EXPECT_EQ(building->getLocalZOrder(), 4);
    EXPECT_EQ(mark->getLocalZOrder(), 1005) << "above everything, wherever it stands";
}

} // namespace
