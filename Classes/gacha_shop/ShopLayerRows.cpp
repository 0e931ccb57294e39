// The shop's list and its row frame.
#include "gacha_shop/ShopLayer.h"

#include "Popup.h"
#include "arena/ArenaWidgets.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;

namespace {

// The list is found, replaced and added under this one name; no pointer to it is kept here.
constexpr const char* kListName = "shopLayerListView";
constexpr float kRowHeight = 136;

} // namespace

// Null while no list is attached, which saveListPosition allows for. The menus rely on setListView
// having added one first.
ListView* ShopLayer::listView() const
{
    return dynamic_cast<ListView*>(getChildByName(kListName));
}

void ShopLayer::saveListPosition()
{
    if (ListView* list = listView()) {
        mListPosition = list->getInnerContainerPosition();
        mHasListPosition = true;
    }
}

// The position has to be saved first, since setListView removes the list it is read from.
void ShopLayer::rebuildList(int mode)
{
    saveListPosition();
    setListView(mode);
}

void ShopLayer::setListView(int mode)
{
    // The old list goes before the new one is added; with two children of the same name, listView
    // could hand the menus the wrong one.
    if (engine::Node* old = getChildByName(kListName))
        old->removeFromParent();
    mMode = mode;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    ListView* list = ListView::create();
    list->setDirection(ListView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(8);
    // Hung by its top edge at 91 % and 71 % high, the list ends at 20 % of the screen: on a height
    // of 1000 it covers 200 to 910.
    list->setContentSize(Size(visible.width, visible.height * 0.71f));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.91f));
    // Added while still empty, because the menus below reach it through listView(). An unknown
    // mode leaves it without rows.
    addChild(list, 0, kListName);
    switch (mode) {
    case 1:
        setDiamondMenu();
        break;
    case 2:
        setConvertIntoCoinMenu(2);
        break;
    case 3:
        setItemMenu(3);
        break;
    case 4:
        setConvertIntoCharaMenu(4);
        break;
    default:
        break;
    }
    // Restored only once the rows are in, as the scrollable area grows with them.
    if (mHasListPosition)
        list->setInnerContainerPosition(mListPosition);
}

// Gives just the frame, the button and its price, for rows that lay out the rest themselves;
// makeRow builds on it.
ShopLayer::RowWidgets ShopLayer::makeBareRow(const std::string& buttonPicture, const std::string& priceText)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    RowWidgets row;
    row.row = Layout::create();
    row.row->setBackGroundImage("frame_menu.png");
    row.row->setContentSize(Size(visible.width, kRowHeight));
    const Size size = row.row->getContentSize();

    row.button = Button::create(buttonPicture, buttonPicture);
    // An empty button stands in for a missing picture, so the lines below and the callers can use
    // row.button without a null check.
    if (!row.button) {
        engine::log("shop: no picture %s", buttonPicture.c_str());
        row.button = Button::create();
    }
    row.button->setPosition(Vec2(size.width * 0.83f, size.height * 0.34f));
    row.row->addChild(row.button, 0, "buyButton");
    const Size bs = row.button->getContentSize();
    row.price = Popup::makeLabel(priceText, 24);
    row.price->setAnchorPoint(Vec2(1, 0.5f));
    // Measured in the button's own space, since the label is its child: right-aligned at 90 % of
    // its width.
    row.price->setPosition(bs.width * 0.9f, bs.height * 0.5f);
    row.button->addChild(row.price, 1, "price");
    return row;
}

ShopLayer::RowWidgets ShopLayer::makeRow(const std::string& picture, const std::string& name,
    const std::string& description, const std::string& buttonPicture, const std::string& priceText)
{
    RowWidgets row = makeBareRow(buttonPicture, priceText);
    const Size size = row.row->getContentSize();
    engine::Sprite* image = ArenaWidgets::sprite(picture);
    image->setPosition(size.width * 0.128f, size.height * 0.5f);
    row.row->addChild(image, 0, "picture");
    engine::Label* nameLabel = Popup::makeLabel(name, 24);
    nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    nameLabel->setPosition(size.width * 0.24f, size.height * 0.79f);
    row.row->addChild(nameLabel, 0, "name");
    engine::Label* text = Popup::makeLabel(description, 16);
    text->setMaxLineWidth(280);
    text->setLineHeight(24);
    text->setAnchorPoint(Vec2(0, 1));
    // Starts under the name's left edge and grows downwards from 60 % of the height. In a row of
    // 136 that is 81.6, room for three lines of 24.
    text->setPosition(nameLabel->getPositionX(), size.height * 0.6f);
    row.row->addChild(text, 0, "description");
    return row;
}

void ShopLayer::onBuy(Button* button, const std::function<void()>& action)
{
    // Acts only when the touch ends on the button, not when it begins, moves or is cancelled. The
    // listener keeps its own copy of the action.
    button->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED)
            action();
    });
}
