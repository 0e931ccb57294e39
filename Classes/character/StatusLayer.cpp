#include "character/StatusLayer.h"

#include "Common.h"
#include "Popup.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

StatusLayer* StatusLayer::create()
{
    auto* layer = new StatusLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StatusLayer::init()
{
    if (!Layer::init())
        return false;
    Popup::addCover(this);
    Sprite* frame = Popup::addFrame(this, "popup.png");
    frame->setName("frame");
    const Size size = frame->getContentSize();
    auto* common = Common::getInstance();
    float y = size.height - 70;
    for (const auto& [slot, stats] : common->mUserCharaStatuses) {
        const auto& battle = common->mUserCharaBattleStatuses[slot];
        char line[96];
        std::snprintf(line, sizeof line, "%d: chara %d  Lv %d  HP %d", slot, stats.at("charaID"), stats.at("level"),
                      static_cast<int>(battle.count("currentHP") ? battle.at("currentHP") : 0.f));
        auto* label = Popup::makeLabel(line, 20);
        label->setPosition(size.width / 2, y);
        frame->addChild(label, 0, "member" + std::to_string(slot));
        y -= 36;
    }
    Popup::addCloseButton(frame, this);
    return true;
}
