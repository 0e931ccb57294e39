/*
 * Supplies the pieces of a continue popup: the stored diamond count and helpers that create a
 * label, a button or the heading and attach them to a parent. The heading reuses the label helper
 * for both its title and its count, and the caller passes the count in, so nothing here refreshes
 * it after a purchase or payment.
 */
#include "battle/ContinueOffer.h"

#include "battle/FightWidgets.h"

#include "WXSqlite.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

int ContinueOffer::storedDiamonds()
{
    auto rows = WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1");
    // The column is checked before it is read, so a missing row and a missing value both give 0.
    return rows.empty() || !rows[0].count("diamond") ? 0 : rows[0]["diamond"];
}

Label* ContinueOffer::addLabel(Node* parent, const std::string& text, float size, const Vec2& anchor, const Vec2& at)
{
    auto* label = FightWidgets::label(text, size, 3);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

ui::Button* ContinueOffer::addButton(Node* parent, const std::string& name, const std::string& picture, const Vec2& at,
    const std::function<void()>& onEnded)
{
    auto* button = FightWidgets::button(picture, "", onEnded);
    button->setPosition(at);
    parent->addChild(button, 0, name);
    return button;
}

Sprite* ContinueOffer::addHeading(Sprite* frame, const std::string& title, int count, float countX)
{
    const Size size = frame->getContentSize();
    auto* heading = addLabel(frame, title, 28, Vec2(0, 0.5f), Vec2(size.width * 0.09f, size.height * 0.82f));
    heading->setTextColor(Color4B(255, 255, 0, 255));
    auto* jewel = Sprite::create("header_frame_jewel.png");
    jewel->setPosition(size.width * 0.79f, size.height * 0.82f);
    frame->addChild(jewel, 0, "diamondBG");
    const Size jewelSize = jewel->getContentSize();
    // Anchored at its right edge, so a longer count grows to the left and its end stays at countX.
    addLabel(jewel, std::to_string(count), 24, Vec2(1, 0.5f), Vec2(jewelSize.width * countX, jewelSize.height * 0.5f))
        ->setName("diamond");
    return jewel;
}
