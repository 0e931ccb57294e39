/*
 * Maps a guide's type and step to a table, a row and a marker place, then has
 * TutorialLayer::buildGuide() put the nodes on this layer. init() asks placeOf(), which searches
 * kSteps first and falls back to tableOf() for pairs not listed. Marker places stay fractions
 * until init() scales them by the visible size.
 */
#include "home/TutorialType2Layer.h"

#include "Common.h"
#include "home/TutorialLayer.h"

#include "engine/scene/Director.h"

using engine::Vec2;

namespace {

struct Step {
    int type;
    int step;
    TutorialType2Layer::Place place;
};

// Scaled by the visible size this becomes minus one full width and height, such as (-640, -1136).
const Vec2 kOff(-1, -1);

// Rows of "tutorialtype4" run on across types, so a row can't be worked out from the step: type 5
// step 1 reads row 4, while type 4 step 4 reads row 6.
const Step kSteps[] = {
    {2, 1, {"tutorialtype2", 1, Vec2(0.5f, 0.7f)}},    {2, 2, {"tutorialtype2", 2, Vec2(0.16f, 0.35f)}},
    {2, 3, {"tutorialtype2", 3, Vec2(0.84f, 0.35f)}},  {2, 4, {"tutorialtype2", 4, Vec2(0.79f, 0.32f)}},
    {2, 5, {"tutorialtype2", 5, Vec2(0.622f, 0.75f)}}, {2, 6, {"tutorialtype2", 6, Vec2(0.5f, 0.64f)}},
    {2, 7, {"tutorialtype2", 7, Vec2(0.54f, 0.892f)}}, {3, 1, {"tutorialtype3", 1, Vec2(0.5f, 0.35f)}},
    {4, 1, {"tutorialtype4", 1, kOff}},                {4, 2, {"tutorialtype4", 2, Vec2(0.755f, 0.8f)}},
    {4, 3, {"tutorialtype4", 3, Vec2(0.62f, 0.6f)}},   {5, 1, {"tutorialtype4", 4, Vec2(0.1f, 0.5f)}},
    {5, 2, {"tutorialtype4", 5, kOff}},                {4, 4, {"tutorialtype4", 6, Vec2(0.925f, 0.6f)}},
    {6, 1, {"tutorialtype4", 7, kOff}},                {4, 5, {"tutorialtype4", 8, Vec2(0.425f, 0.975f)}},
    {7, 1, {"tutorialtype4", 9, Vec2(0.425f, 0.975f)}}, {8, 1, {"tutorialtype4", 10, kOff}},
};

// Returns "" and not null for other types, because init() reads the first character to see whether
// there is a table.
const char* tableOf(int type)
{
    if (type == 2)
        return "tutorialtype2";
    if (type == 3)
        return "tutorialtype3";
    return type >= 4 && type <= 8 ? "tutorialtype4" : "";
}

} // namespace

TutorialType2Layer::Place TutorialType2Layer::placeOf(int type, int step)
{
    for (const Step& entry : kSteps)
        if (entry.type == type && entry.step == step)
            return entry.place;
    // Any other step of a type reads the row of its number, its marker at the origin.
    return {tableOf(type), step, Vec2(0, 0)};
}

TutorialType2Layer* TutorialType2Layer::create(int type, int step)
{
    auto* layer = new TutorialType2Layer();
    if (!layer->init(type, step)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TutorialType2Layer::~TutorialType2Layer() = default;

void TutorialType2Layer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
}

bool TutorialType2Layer::init(int type, int step)
{
    if (!Layer::init())
        return false;
    mStep = step;
    const Place place = placeOf(type, step);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Type 2 step 1, at (0.5, 0.7), lands on about (320, 795) of a 640 x 1136 area.
    const Vec2 marker(place.marker.x * visible.width, place.marker.y * visible.height);
    Common::Table rows = *place.table ? Common::getInstance()->getCSV(place.table) : Common::Table();
    // Place rows count from 1 and buildGuide() counts from 0.
    mText = TutorialLayer::buildGuide(this, rows, place.row - 1, marker);
    return true;
}
