/*
 * Fills a popup with the data of one building and keeps its countdown running. init prepares the
 * layout and its labels, setBuilding hooks the layer to the building's steps, and onEnter reads
 * the building and its level row to fill the labels, so the building must be set before the layer
 * enters the scene. After that each step of the building calls onStep with the seconds left. close
 * unhooks the building again, while levelUp just passes the building's id to the callback and
 * leaves the rest to its owner.
 */
#include "Town/BuildingDetailLayer.h"

#include "Town/BuildingSprite.h"
#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/VisibleUtils.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"

#include <cstdio>

namespace {

// Room for six Japanese characters at 36 points; longer names shrink to fit the same width.
constexpr std::size_t kNameBytes = 18;
// The 18 bytes above are six characters of three UTF-8 bytes each, the usual length of kana and
// kanji.
constexpr float kNameSize = 36;

} // namespace

BuildingDetailLayer* BuildingDetailLayer::create()
{
    auto* layer = new BuildingDetailLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BuildingDetailLayer::~BuildingDetailLayer() = default;

bool BuildingDetailLayer::init()
{
    if (!TouchLayer::init())
        return false;
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    addTopShade();
    mLayout = engine::ui::LayoutReader::createNode("csb/BuildingDetailPopLayer.csb");
    if (!mLayout)
        return false;
    const auto& size = mLayout->getContentSize();
    // Half of the space left over goes on each side: a layout 560 wide in a visible width of 640
    // starts 40 from the visible origin.
    mLayout->setPosition(origin.x + (visible.width - size.width) / 2, origin.y + (visible.height - size.height) / 2);
    addChild(mLayout);
    TownButtons::bind(mLayout, "CloseButton", this, &BuildingDetailLayer::closeAction);
    TownButtons::bind(mLayout, "LevelUpButton", this, &BuildingDetailLayer::levelUp);
    // The labels are replaced under their layout names; onEnter and onStep look them up again by
    // these names.
    CSUtils::replaceLabel(mLayout, "NameLabel", true);
    CSUtils::replaceLabel(mLayout, "LevelLabel", true);
    CSUtils::replaceLabel(mLayout, "PlusCatLabel", false);
    CSUtils::replaceLabel(mLayout, "CoinLabel", false);
    CSUtils::replaceLabel(mLayout, "TimeLabel", false);
    return true;
}

void BuildingDetailLayer::setBuilding(BuildingSprite* building)
{
    mBuilding = building;
    // The lambda holds a bare this, so the building must drop it before the layer goes away; close
    // does that.
    if (building)
        building->setStepCallback([this](int left) { onStep(left); });
}

void BuildingDetailLayer::onEnter()
{
    TouchLayer::onEnter();
    auto* data = kesh::GameData::getInstance();
    if (!mBuilding || !data)
        return;
    int id = mBuilding->getBuildingId();
    int level = mBuilding->getLevel();
    auto row = data->getBuildingInfo(id, level);
    // Without a row for this level the popup keeps the layout's own contents.
    if (row.empty())
        return;
    if (auto* picture = CSUtils::getSprite(mLayout, "BuildingSprite")) {
        picture->setTexture(BuildingSprite::getLevelPicture(kesh::Row::getString(row, "image_name")));
        // Scales the picture to the layout's width less 80: in a layout 600 wide, a picture of 260
        // gets a scale of 2. A width of 0 is skipped, as it would divide by zero.
        float width = picture->getContentSize().width;
        if (width > 0)
            picture->setScale((mLayout->getContentSize().width - 80) / width);
    }
    if (auto* name = CSUtils::getLabel(mLayout, "NameLabel")) {
        const std::string& text = mBuilding->getName();
        engine::log("name: %s\n length: %ld", text.c_str(), static_cast<long>(text.size()));
        // The size falls in proportion to the byte length: nine kanji take 27 bytes, so 36 * 18 /
        // 27 gives 24 points. Length is counted in bytes, so a name in plain letters may have 18
        // of them before it shrinks.
        float size = text.size() <= kNameBytes ? kNameSize : kNameSize * kNameBytes / static_cast<float>(text.size());
        name->setTTFFont("font/LOGOG_UG.TTF", size);
        name->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
        name->setString(text);
    }
    auto* button = CSUtils::getButton(mLayout, "LevelUpButton");
    auto* levelLabel = CSUtils::getLabel(mLayout, "LevelLabel");
    char text[64];
    // The highest level is known by the absence of a row for the next one; the button is then
    // dimmed and disabled, as there is nothing to level up to.
    if (data->getBuildingInfo(id, level + 1).empty()) {
        if (levelLabel)
            levelLabel->setString("Lv. MAX");
        if (button) {
            button->setOpacity(120);
            button->setEnabled(false);
        }
    } else if (levelLabel) {
        std::snprintf(text, sizeof text, "Lv.%d", level);
        levelLabel->setString(text);
    }
    if (auto* cats = CSUtils::getLabel(mLayout, "PlusCatLabel")) {
        std::snprintf(text, sizeof text, "+%d人", kesh::Row::getInt(row, "plus_cat_number"));
        cats->setString(text);
    }
    if (auto* coins = CSUtils::getLabel(mLayout, "CoinLabel"))
        coins->setString(kesh::GameData::getBuildingCoinParTime(row));
    // Fills the time label at once; otherwise it would show the layout's text until the building's
    // next step.
    onStep(mBuilding->getCollectingTime() - mBuilding->getCurrentTime());
}

void BuildingDetailLayer::onStep(int secondsLeft)
{
    int s = secondsLeft < 0 ? 0 : secondsLeft;
    char text[64];
    // Minutes are not turned into hours: 125 seconds give 02:05, and 3600 give 60:00. The clamp
    // above matters because a cycle that ended while the game was away can be negative here.
    std::snprintf(text, sizeof text, "あと%.2d:%.2d", s / 60, s % 60);
    if (auto* time = CSUtils::getLabel(mLayout, "TimeLabel"))
        time->setString(text);
}

void BuildingDetailLayer::close()
{
    // Unhooked first, because the building can outlive this layer and would call into it at its
    // next step.
    if (mBuilding)
        mBuilding->setStepCallback({});
    mBuilding = nullptr;
    closeSelf();
}

void BuildingDetailLayer::closeAction(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    // The sound belongs to the tap, so code that calls close directly closes the popup silently.
    close();
}

void BuildingDetailLayer::levelUp(engine::Ref*, TownButtons::Phase)
{
    if (mCallback && mBuilding) {
        // Runs a copy, so the callback may set another one on this layer while it is still
        // running.
        auto callback = mCallback;
        callback(mBuilding->getBuildingId());
    }
}
