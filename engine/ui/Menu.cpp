/*
 * Routes one touch at a time to the menu's items. init builds the listener, onEnter registers it
 * and onExit removes it. The start of a touch picks an item into mSelected, moves switch its look,
 * and the end or a cancel clears it.
 */
#include "engine/ui/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItemImage.h"

namespace engine::ui {

Menu* Menu::create()
{
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithItem(MenuItemImage* item)
{
    auto* menu = create();
    if (menu && item)
        menu->addChild(item);
    return menu;
}

Menu::~Menu()
{
    if (mListener)
        mListener->release();
}

bool Menu::init()
{
    if (!Layer::init())
        return false;
    setPosition(0, 0);
    mListener = EventListenerTouchOneByOne::create();
    // Held until the destructor, so the same listener can be registered again each time the menu
    // enters.
    mListener->retain();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        // A second finger is refused while the first still holds an item.
        if (mSelected || !isVisibleInTree())
            return false;
        mSelected = itemAt(touch->getLocation());
        if (!mSelected)
            return false;
        mSelected->selected();
        return true;
    };
    mListener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!mSelected)
            return;
        if (mSelected->contains(touch->getLocation()))
            mSelected->selected();
        else
            mSelected->unselected();
    };
    mListener->onTouchEnded = [this](Touch* touch, Event*) {
        auto* item = mSelected;
        // Cleared before the action runs: if the action takes the menu off the scene, onExit finds
        // no item left to unselect.
        mSelected = nullptr;
        if (!item)
            return;
        item->unselected();
        if (item->contains(touch->getLocation())) {
            // The action may drop the last other reference to the menu, so it is held until the
            // call returns.
            RefPtr<Menu> keep(this);
            item->activate();
        }
    };
    mListener->onTouchCancelled = [this](Touch*, Event*) {
        if (mSelected)
            mSelected->unselected();
        mSelected = nullptr;
    };
    return true;
}

void Menu::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener, this);
}

void Menu::onExit()
{
    getEventDispatcher()->removeEventListener(mListener);
    // Leaving in the middle of a touch ends it here. Otherwise the item would still look pressed
    // on return, and the set mSelected would make the menu refuse new touches.
    if (mSelected)
        mSelected->unselected();
    mSelected = nullptr;
    Layer::onExit();
}

MenuItemImage* Menu::itemAt(const Vec2& worldPoint) const
{
    const auto& children = getChildren();
    // Goes from the last child to the first, so the later one wins where items overlap. Children
    // that aren't menu items are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->contains(worldPoint))
            return item;
    }
    return nullptr;
}

} // namespace engine::ui
