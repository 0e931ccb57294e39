#include "UD.h"

#include "engine/platform/UserDefault.h"

using engine::UserDefault;

void UD::saveInt(const char* key, int value)
{
    UserDefault::getInstance()->setIntegerForKey(key, value);
    UserDefault::getInstance()->flush();
}

void UD::saveBool(const char* key, bool value)
{
    UserDefault::getInstance()->setBoolForKey(key, value);
    UserDefault::getInstance()->flush();
}

void UD::saveString(const char* key, std::string value)
{
    UserDefault::getInstance()->setStringForKey(key, value);
    UserDefault::getInstance()->flush();
}

int UD::loadInt(const char* key)
{
    return UserDefault::getInstance()->getIntegerForKey(key, 0);
}

bool UD::loadBool(const char* key)
{
    return UserDefault::getInstance()->getBoolForKey(key, false);
}

std::string UD::loadString(const char* key)
{
    return UserDefault::getInstance()->getStringForKey(key, "");
}
