// Every building place of the island can be dragged into sight, between the header and the
// footer, at the nearest, the first and the furthest zoom: the map is dragged to its four
// corners as far as it goes, and each bought building must fit in the strip somewhere within
// the reach those drags showed.
#include "TownScenario.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/TouchScrollView.h"

#include <algorithm>

namespace {

const std::string kTown = "TownScene[0]/";
constexpr int kBuildings = 107; // all of the sample set's

class TownMapReach : public TownScenario {
protected:
    void seedTown() override
    {
        UD::saveBool("help_1", true);
        for (int id = 1; id <= kBuildings; ++id)
            buy(id, 1, kNow);
    }

    // Drags the map with long strokes in one direction until it moves no more.
    engine::Vec2 dragAllTheWay(float dx, float dy)
    {
        auto* view = town()->getScrollView();
        for (int stroke = 0; stroke < 40; ++stroke) {
            auto before = view->getContentOffset();
            drag(320 - dx / 2, 590 - dy / 2, 320 + dx / 2, 590 + dy / 2, 0.3);
            advance(0.1);
            if (view->getContentOffset() == before)
                break;
        }
        return view->getContentOffset();
    }
    // The strip of the screen where nothing is drawn over the map.
    engine::Rect freeStrip() const
    {
        float bottom = tryFind(kTown + "Footer")->getBoundingBox().getMaxY();
        float top = tryFind(kTown + "Header")->getBoundingBox().getMinY();
        return engine::Rect(0, bottom, 640, top - bottom);
    }
    static engine::Rect worldBox(engine::Node* node)
    {
        const auto& size = node->getContentSize();
        auto low = node->convertToWorldSpace(engine::Vec2(0, 0));
        auto high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    // Whether some shift in [reachLow, reachHigh] puts [low, high] inside [stripLow, stripHigh].
    static bool fits(float low, float high, float stripLow, float stripHigh, float reachLow, float reachHigh)
    {
        float from = std::max(stripLow - low, reachLow);
        float to = std::min(stripHigh - high, reachHigh);
        return from <= to + 0.5f;
    }

    // Walks the corners at the present zoom and checks every bought building.
    void checkEveryPlace(const char* zoom)
    {
        SCOPED_TRACE(zoom);
        auto strip = freeStrip();
        auto topLeft = dragAllTheWay(600, -600);
        shot(std::string(zoom) + "-top-left");
        EXPECT_TRUE(strip.containsPoint(centreOf(building(1)))) << "building 1 in sight at the top-left corner";
        auto topRight = dragAllTheWay(-600, -600);
        auto bottomRight = dragAllTheWay(-600, 600);
        shot(std::string(zoom) + "-bottom-right");
        auto bottomLeft = dragAllTheWay(600, 600);
        float lowX = std::min({ topLeft.x, topRight.x, bottomRight.x, bottomLeft.x });
        float highX = std::max({ topLeft.x, topRight.x, bottomRight.x, bottomLeft.x });
        float lowY = std::min({ topLeft.y, topRight.y, bottomRight.y, bottomLeft.y });
        float highY = std::max({ topLeft.y, topRight.y, bottomRight.y, bottomLeft.y });
        EXPECT_GT(highX - lowX, 100) << "long drags move the map across";
        EXPECT_GT(highY - lowY, 100) << "long drags move the map up and down";
        auto here = town()->getScrollView()->getContentOffset();
        int checked = 0;
        for (const auto& row : kesh::GameData::getInstance()->getBuildings()) {
            int id = kesh::Row::getInt(row.asValueMap(), "id");
            auto* sprite = building(id);
            ASSERT_NE(sprite, nullptr) << id;
            auto box = worldBox(sprite);
            EXPECT_TRUE(
                fits(box.getMinX(), box.getMaxX(), strip.getMinX(), strip.getMaxX(), lowX - here.x, highX - here.x))
                << "building " << id << " across";
            EXPECT_TRUE(
                fits(box.getMinY(), box.getMaxY(), strip.getMinY(), strip.getMaxY(), lowY - here.y, highY - here.y))
                << "building " << id << " up and down";
            ++checked;
        }
        EXPECT_EQ(checked, kBuildings);
    }
};

TEST_F(TownMapReach, EveryBuildingPlaceCanBeDraggedIntoSightAtEveryZoom)
{
    enterIsland();
    auto* view = town()->getScrollView();
    ASSERT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    checkEveryPlace("first");
    pinch(320, 590, 400, 20, 0.3);
    ASSERT_FLOAT_EQ(view->getZoomScale(), 0.3f);
    checkEveryPlace("furthest");
    pinch(320, 590, 100, 400, 0.3);
    ASSERT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    checkEveryPlace("nearest");
    EXPECT_TRUE(findAll("BuildingDetailLayer").empty()) << "no drag was a tap";
}

} // namespace
