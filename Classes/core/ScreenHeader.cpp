/*
 * Builds the bar at the top of a screen and hangs amounts on it. The caller first gets the header
 * from add, then passes it to addAmount once per amount. Positions are shares of the parent's
 * size, and the amount is read from the database once, when the label is made.
 */
#include "ScreenHeader.h"

#include "Popup.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// A missing picture is logged and replaced by an empty sprite, so callers can place it and add
// children without a null test.
Sprite* picture(const std::string& file)
{
    if (auto* loaded = Sprite::create(file))
        return loaded;
    engine::log("header: no picture %s", file.c_str());
    return Sprite::create();
}

// A missing row or column reads as 0, so the label still shows a number.
int userParameter(const std::string& column)
{
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty() || !rows[0].count(column))
        return 0;
    return rows[0][column];
}

} // namespace

Sprite* ScreenHeader::add(engine::Node* parent, const std::string& title)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    Sprite* header = picture("header.png");
    header->setPosition(visible.width * 0.5f, visible.height * 0.96f);
    parent->addChild(header, 0, "headerBG");
    const Size size = header->getContentSize();
    engine::Label* label = Popup::makeLabel(title, 24);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(size.width * 0.06f, size.height * 0.5f);
    header->addChild(label, 0, "title");
    return header;
}

Sprite* ScreenHeader::addAmount(Sprite* header, const std::string& frameName, const std::string& file, float x,
                                const std::string& column, float labelX)
{
    const Size hs = header->getContentSize();
    Sprite* frame = picture(file);
    frame->setPosition(hs.width * x, hs.height * 0.5f);
    header->addChild(frame, 0, frameName);
    const Size fs = frame->getContentSize();
    engine::Label* amount = Popup::makeLabel(std::to_string(userParameter(column)), 24);
    amount->setAnchorPoint(Vec2(1, 0.5f));
    amount->setPosition(fs.width * labelX, fs.height * 0.5f);
    frame->addChild(amount, 0, column);
    return frame;
}
