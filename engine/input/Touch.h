/*
 * Holds one touch's id with its start, previous and current positions; the dispatcher advances
 * them through moveTo, and the start stays fixed.
 */
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// One finger (or the mouse), in design coordinates: origin bottom-left, y up.
class Touch : public Ref {
public:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    static Touch* create(int id, const Vec2& location);
    int getID() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }
    // From (10, 10), moves to (14, 10) and (15, 12) leave the previous location at (14, 10), so
    // getDelta gives (1, 2).
    void moveTo(const Vec2& location) { mPrevious = mLocation; mLocation = location; }

private:
    Touch(int id, const Vec2& location) : mId(id), mLocation(location), mPrevious(location), mStart(location) {}
    int mId;
    Vec2 mLocation, mPrevious, mStart;
};

} // namespace engine
