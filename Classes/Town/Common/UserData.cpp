#include "Town/Common/UserData.h"

#include "UD.h"

#include "engine/base/Log.h"

namespace kesh {

UserData* UserData::sInstance = nullptr;

UserData* UserData::getInstance()
{
    if (!sInstance) {
        auto* made = new UserData();
        if (!made->init()) {
            engine::log("ERROR: Could not init UserData");
            delete made;
            return nullptr;
        }
        sInstance = made;
    }
    return sInstance;
}

bool UserData::init()
{
    return Node::init();
}

bool UserData::didInitData()
{
    return UD::loadBool("init");
}

void UserData::initData()
{
    setWood(100);
    UD::saveBool("init", true);
}

int UserData::getWood()
{
    return UD::loadInt("wood");
}

void UserData::setWood(int wood)
{
    UD::saveInt("wood", wood);
}

} // namespace kesh
