/*
 * Each save writes to the settings store and then calls saved, which either flushes or, inside a
 * Batch, only marks a change. The static depth and flag are shared by all batches, so nested ones
 * end in a single flush.
 */
#include "UD.h"

#include "engine/platform/UserDefault.h"

using engine::UserDefault;

int UD::sBatchDepth = 0;
bool UD::sBatchChanged = false;

UD::Batch::Batch()
{
    ++sBatchDepth;
}

UD::Batch::~Batch()
{
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer
    // reaches 0 and flushes, unless nothing was saved.
    if (--sBatchDepth > 0 || !sBatchChanged)
        return;
    sBatchChanged = false;
    UserDefault::getInstance()->flush();
}

void UD::saved()
{
    // Must run after the store's setter, or the flush would miss the new value.
    if (sBatchDepth > 0)
        sBatchChanged = true;
    else
        UserDefault::getInstance()->flush();
}

void UD::saveInt(const char* key, int value)
{
    UserDefault::getInstance()->setIntegerForKey(key, value);
    saved();
}

void UD::saveBool(const char* key, bool value)
{
    UserDefault::getInstance()->setBoolForKey(key, value);
    saved();
}

void UD::saveString(const char* key, std::string value)
{
    UserDefault::getInstance()->setStringForKey(key, value);
    saved();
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
