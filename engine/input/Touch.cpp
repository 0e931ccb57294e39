/*
 * Creates touches already handed to autorelease; a longer-lived holder must retain them.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location)
{
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

} // namespace engine
