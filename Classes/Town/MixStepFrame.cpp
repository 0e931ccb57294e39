/*
 * Places the shared backdrop and layout of both mixing steps relative to the visible area, which
 * is why its origin is part of each position. The backdrop is added before the layout is loaded,
 * so a failed load returns null with the backdrop already a child of the layer.
 */
#include "Town/MixStepFrame.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"

engine::Node* MixStepFrame::build(engine::Node* layer, const std::string& csb)
{
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    auto visible = director->getVisibleSize();
    auto* black = engine::Sprite::create("black.png");
    black->setAnchorPoint(engine::Vec2(0.5f, 1));
    black->setPosition(origin.x + visible.width / 2, origin.y + visible.height);
    layer->addChild(black);
    auto* layout = engine::ui::LayoutReader::createNode(csb);
    if (!layout)
        return nullptr;
    const auto& size = layout->getContentSize();
    // Half the spare width goes to each side: a 640 wide layout in a 720 wide visible area is
    // placed 40 to the right of the origin.
    layout->setPosition(
        origin.x + (visible.width - size.width) / 2, origin.y + (visible.height - size.height) / 2 - 40);
    layer->addChild(layout);
    return layout;
}

std::string MixStepFrame::ingredientPicture(const std::string& id)
{
    auto record = kesh::GameData::getInstance()->getThingInfo(id);
    return kesh::GameData::picturePath(id, kesh::Row::getString(record, "image_name"));
}
