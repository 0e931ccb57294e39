/*
 * Builds a mission popup from a layout file and fills it from the mission's record. The layout is
 * loaded once during init, and showMission stores the mission id that solve later uses to look the
 * record up again. Solving compares the needs with the player's stock, spends them and then
 * reports the id through the callback. Display, check and spending all read the needs through the
 * same slot helper, so they agree on what counts as a need.
 */
#include "Town/MissionLayer.h"

#include "Town/AlertLayer.h"
#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"

#include <cstdio>
#include <map>

namespace {

// Bounds each loop over the slots; record keys and layout node names are numbered from 1 up to
// this value.
constexpr int kSlots = 4;

struct Need {
    std::string id;
    int number = 0;
};

// Slot k (1 to 4) of a mission; an id of "" when it asks for nothing.
Need slot(const engine::ValueMap& mission, int k)
{
    // The longer key, "need_item_number_" with one digit, takes 19 bytes including its terminator.
    char key[32];
    std::snprintf(key, sizeof key, "need_item_id_%d", k);
    Need need { kesh::Row::getString(mission, key), 0 };
    std::snprintf(key, sizeof key, "need_item_number_%d", k);
    need.number = kesh::Row::getInt(mission, key);
    // A number below 1 blanks the id, so callers need to test the id alone: an id with number 0
    // reads as an empty slot.
    if (need.number < 1)
        need.id.clear();
    return need;
}

// Accepts null, so a node missing from the layout is skipped.
void show(engine::Node* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

MissionLayer* MissionLayer::create()
{
    auto* layer = new MissionLayer();
    // Until autorelease is called nothing else owns the layer, so a failed init deletes it
    // directly.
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
    if (!TouchLayer::init())
        return false;
    initUi();
    // initUi returns early when the layout cannot be loaded; the null pointer turns that into a
    // failed init, and create then returns null.
    return mLayout != nullptr;
}

void MissionLayer::initUi()
{
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    addTopShade();
    mLayout = engine::ui::LayoutReader::createNode("csb/MissionLayer.csb");
    if (!mLayout)
        return;
    // With origin 0, a visible height of 1136 and a layout 800 high, y is 1136 - 800 - 130 = 206,
    // which leaves 130 above a layout anchored at its lower edge.
    mLayout->setPosition(origin.x, origin.y + visible.height - mLayout->getContentSize().height - 130);
    addChild(mLayout);
    TownButtons::bind(mLayout, "SolveButton", this, &MissionLayer::solve);
    TownButtons::bind(mLayout, "CloseButton", this, &MissionLayer::close);
    // These names must stay the same as the ones showMission looks up when it fills in the texts.
    for (const char* name : { "TitleLabel", "CoinLabel", "WoodLabel", "DiamondLabel" })
        CSUtils::replaceLabel(mLayout, name, true);
    if (auto* detail = CSUtils::replaceLabel(mLayout, "DetailLabel", false))
        detail->setLineHeight(30);
    for (int k = 1; k <= kSlots; ++k) {
        CSUtils::replaceLabel(mLayout, CSUtils::numbered("ItemNeedNumberLabel%d", k), true);
        CSUtils::replaceLabel(mLayout, CSUtils::numbered("ItemOwnNumberLabel%d", k), false);
    }
}

void MissionLayer::showMission(int missionId)
{
    // An unknown id leaves the popup as it was, including the stored mission id.
    auto mission = kesh::GameData::getInstance()->getMissionInfo(missionId);
    if (mission.empty() || !mLayout)
        return;
    mMissionId = missionId;
    auto text = [&](const std::string& name, const std::string& value) {
        if (auto* label = CSUtils::getLabel(mLayout, name))
            label->setString(value);
    };
    text("TitleLabel", kesh::Row::getString(mission, "name"));
    text("DetailLabel", kesh::Row::getString(mission, "detail"));
    if (auto* cat = CSUtils::getSprite(mLayout, "CharaSprite")) {
        cat->setSpriteFrame(CSUtils::numbered("special_chara%d_1.png", kesh::Row::getInt(mission, "character_id")));
        cat->setScale(0.8f);
    }
    struct Reward {
        const char *key, *sprite, *label, *pattern;
    };
    const Reward rewards[] = { { "reward_coin", "CoinSprite", "CoinLabel", "%dG" },
        { "reward_wood", "WoodSprite", "WoodLabel", "%d枚" },
        { "reward_diamond", "DiamondSprite", "DiamondLabel", "%d個" } };
    // A reward of 0 hides both its picture and its label; a reward_coin of 300 shows "300G".
    for (const auto& reward : rewards) {
        int amount = kesh::Row::getInt(mission, reward.key);
        show(mLayout->getChildByName(reward.sprite), amount > 0);
        show(mLayout->getChildByName(reward.label), amount > 0);
        text(reward.label, CSUtils::numbered(reward.pattern, amount));
    }
    auto* user = kesh::UserData::getInstance();
    for (int k = 1; k <= kSlots; ++k) {
        Need need = slot(mission, k);
        auto* picture = CSUtils::getSprite(mLayout, CSUtils::numbered("ItemSprite%d", k));
        std::string needName = CSUtils::numbered("ItemNeedNumberLabel%d", k);
        std::string ownName = CSUtils::numbered("ItemOwnNumberLabel%d", k);
        // Visibility is set before the empty slot is skipped, so a slot used by a mission shown
        // earlier is hidden again.
        show(picture, !need.id.empty());
        show(mLayout->getChildByName(needName), !need.id.empty());
        show(mLayout->getChildByName(ownName), !need.id.empty());
        if (need.id.empty())
            continue;
        auto record = kesh::GameData::getInstance()->getThingInfo(need.id);
        if (record.empty())
            continue;
        if (picture)
            picture->setTexture(kesh::GameData::picturePath(need.id, kesh::Row::getString(record, "image_name")));
        text(needName, CSUtils::numbered("%d個", need.number));
        text(ownName, CSUtils::numbered("(所持%d個)", user->getNumberOf(need.id)));
    }
}

bool MissionLayer::hasEnough(const engine::ValueMap& mission)
{
    // Summed per id, so two slots naming one id cannot spend it below zero.
    std::map<std::string, int> needed;
    for (int k = 1; k <= kSlots; ++k) {
        Need need = slot(mission, k);
        // Slots asking for 2 and 3 of one id add up to 5, so owning 4 fails although each slot
        // alone would pass.
        if (!need.id.empty())
            needed[need.id] += need.number;
    }
    auto* user = kesh::UserData::getInstance();
    for (const auto& [id, number] : needed)
        if (user->getNumberOf(id) < number)
            return false;
    return true;
}

// Reads the owned count afresh for each slot, so two slots naming one id subtract in turn: 7 owned
// with needs of 3 and 2 leaves 2.
void MissionLayer::consume(const engine::ValueMap& mission)
{
    auto* user = kesh::UserData::getInstance();
    for (int k = 1; k <= kSlots; ++k) {
        Need need = slot(mission, k);
        if (!need.id.empty())
            user->setNumberFor(need.id, user->getNumberOf(need.id) - need.number);
    }
}

void MissionLayer::solve(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    auto mission = kesh::GameData::getInstance()->getMissionInfo(mMissionId);
    if (mission.empty())
        return;
    // A refusal spends nothing and skips the callback; the alert is added on top of the popup,
    // which stays open.
    if (!hasEnough(mission)) {
        if (auto* alert = AlertLayer::create()) {
            addChild(alert);
            alert->showAlert("解決に必要な素材や\nアイテムが足りません。", nullptr);
        }
        return;
    }
    // Spending comes before the callback, so its receiver already sees the reduced counts.
    consume(mission);
    // The receiver may remove this popup, so a reference is held until the method ends.
    engine::RefPtr<MissionLayer> keep(this);
    if (mCallback) {
        // Calling a copy keeps the running function alive even if the receiver sets another
        // callback.
        auto callback = mCallback;
        callback(mMissionId);
    }
}

void MissionLayer::close(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    closeSelf();
}
