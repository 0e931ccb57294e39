/*
 * Draws a combatant's state onto nodes passed in: setRow rebuilds a whole row of status icons,
 * while refreshBuffFrame shows one buff or debuff at a time and moves on with each call. Nothing
 * is stored here; icons already on screen are found again by child name, and the caller keeps the
 * cursor between calls.
 */
#include "battle/StatusIcons.h"

#include "battle/rules/StatusRules.h"

#include "Animations.h"

#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

using namespace engine;

std::string StatusIcons::iconName(int statusID)
{
    return "skillStatusID" + std::to_string(statusID);
}

void StatusIcons::setRow(Node* frame, const std::vector<int>& ids)
{
    // Removal by name spares the frame's other children; ids must lie in 1 to 10 to be cleared
    // here.
    for (int id = 1; id <= 10; ++id)
        frame->removeChildByName(iconName(id));
    for (std::size_t k = 0; k < ids.size(); ++k) {
        auto* icon = Sprite::create("buff/icon_status_" + std::to_string(ids[k]) + ".png");
        const Size size = icon->getContentSize();
        // Icons 20 wide get x = 10, 30, 50 and so on, side by side without gaps.
        icon->setPosition(size.width * 0.5f + size.width * static_cast<float>(k),
            frame->getContentSize().height + size.height * 0.5f);
        frame->addChild(icon, 0, iconName(ids[k]));
    }
}

const std::vector<int>* StatusIcons::listOf(const std::map<int, std::vector<int>>& lists, int key)
{
    auto it = lists.find(key);
    return it == lists.end() ? nullptr : &it->second;
}

void StatusIcons::refreshBuffFrame(Node* frame, const std::vector<int>* kinds, std::map<int, int>& rates, int& cursor)
{
    if (!kinds || kinds->empty()) {
        // Removing the icon as well makes the next non-empty list start again at its first kind
        // with cursor 0.
        frame->removeAllChildren();
        frame->setVisible(false);
        return;
    }
    frame->setVisible(true);
    auto* icon = frame->getChildByName<Sprite*>("bdIcon");
    if (!icon) {
        icon = Sprite::create("buff/icon_buff_" + std::to_string(kinds->front()) + ".png");
        icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(icon, 0, "bdIcon");
        cursor = 0;
        return;
    }
    cursor = StatusRules::nextIconIndex(cursor, static_cast<int>(kinds->size()));
    const int kind = (*kinds)[static_cast<std::size_t>(cursor)];
    icon->removeAllChildren();
    icon->setTexture("buff/icon_buff_" + std::to_string(kind) + ".png");
    // A kind without an entry is inserted with rate 0 and so gets the down arrow.
    const bool up = rates[kind] > 99;
    auto* arrow = Sprite::create(up ? "buff/up.png" : "buff/down.png");
    arrow->setPosition(icon->getContentSize().width, icon->getContentSize().height / 2);
    icon->addChild(arrow, 0, "bdArrow");
    arrow->runAction(Animations::bdIconArrowAction(up));
}
