/*
 * Deletes an object when its last reference is released; the pool puts one such release off until
 * clear.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref()
{
    if (mAlive)
        *mAlive = false;
}

void Ref::retain()
{
    ++mReferenceCount;
}

void Ref::release()
{
    assert(mReferenceCount > 0);
    if (--mReferenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveFlag()
{
    if (!mAlive)
        mAlive = std::make_shared<bool>(true);
    return mAlive;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    // No retain here: the pool takes over the caller's reference, and an object added twice is
    // released twice.
    mObjects.push_back(object);
}

void AutoreleasePool::clear()
{
    // A destructor may autorelease another object, which would grow the vector while it is being
    // walked.
    std::vector<Ref*> drained;
    drained.swap(mObjects);
    for (Ref* object : drained)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

} // namespace engine
