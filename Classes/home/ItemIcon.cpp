/*
 * Stacks the box and the picture button of one item row on the parent. add asks isOwned whether to
 * blacken the picture through tint; the other two can also be used alone. The query runs anew for
 * each icon, so an icon shows ownership as of its creation.
 */
#include "home/ItemIcon.h"

#include "Popup.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// "item_master".
constexpr int kItemId = 0;
constexpr int kPicture = 14;
constexpr int kBox = 15;

} // namespace

engine::ui::Button* ItemIcon::add(engine::Node* parent, const Common::Table& items, int row, engine::Vec2 at,
                                  float scale, float labelSize, const std::string& boxName, const std::string& name,
                                  std::function<void()> onTap)
{
    Common* common = Common::getInstance();
    engine::Sprite* box = ArenaWidgets::sprite("box/box_item_" + Common::cell(items, row, kBox) + ".png");
    box->setScale(scale);
    box->setPosition(at);
    // Added before the icon at the same z-order, so the picture is drawn over the box.
    parent->addChild(box, 0, boxName);

    const int itemId = common->cellInt(items, row, kItemId);
    engine::ui::Button* icon
        = ArenaWidgets::button("item/item_" + Common::cell(items, row, kPicture) + ".png", std::move(onTap));
    icon->setScale(scale);
    icon->setPosition(at);
    if (!isOwned(itemId))
        tint(icon, engine::Color3B(0, 0, 0));
    parent->addChild(icon, 0, name);
    engine::Label* label = Popup::makeLabel(common->formatText(62, { std::to_string(itemId) }), labelSize);
    // The label is a child of the icon: its position uses the icon's unscaled size, and scale
    // applies to it as well.
    label->setPosition(icon->getContentSize().width * 0.5f, 2);
    icon->addChild(label, 0, "itemId");
    return icon;
}

bool ItemIcon::isOwned(int itemId)
{
    return !WXSqlite::getInstance()->selectData("id", "item", "id = " + std::to_string(itemId)).empty();
}

void ItemIcon::tint(engine::ui::Button* button, engine::Color3B colour)
{
    // Both states are tinted, or the colours would show while the button is pressed.
    for (engine::Node* picture : { button->getRendererNormal(), button->getRendererClicked() })
        if (picture)
            picture->setColor(colour);
}
