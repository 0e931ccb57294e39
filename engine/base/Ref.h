#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Intrusive reference count. A new object starts at 1; `autorelease` hands that reference
// to the pool, which drops it after the current frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return mReferenceCount; }

    // Shared flag that goes false when this object is destroyed; backs WeakRef.
    const std::shared_ptr<bool>& aliveFlag();

protected:
    Ref() = default;

private:
    unsigned int mReferenceCount = 1;
    std::shared_ptr<bool> mAlive;
};

// Holds the references handed over by `autorelease` until the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added so far; objects added while draining wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
};

// A handle that does not keep its object alive: `get()` is null once the object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { reset(object); }
    void reset(T* object)
    {
        mObject = object;
        mAlive = object ? static_cast<Ref*>(object)->aliveFlag() : nullptr;
    }
    T* get() const { return (mAlive && *mAlive) ? mObject : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* mObject = nullptr;
    std::shared_ptr<bool> mAlive;
};

template <class T>
WeakRef<T> makeWeak(T* object) { return WeakRef<T>(object); }

// Points a retained slot at object: the new one is retained before the old one is released, so
// an object only the old one keeps alive survives. False (nothing done) when slot already holds it.
template <class T>
bool assignRetained(T*& slot, T* object)
{
    if (object == slot)
        return false;
    if (object)
        object->retain();
    if (slot)
        slot->release();
    slot = object;
    return true;
}

// Keeps a strong reference for the lifetime of a scope (a node that removes itself in its
// own callback stays alive until the callback returns).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : mObject(object) { if (mObject) mObject->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr& operator=(const RefPtr& other) { RefPtr copy(other); std::swap(mObject, copy.mObject); return *this; }
    ~RefPtr() { if (mObject) mObject->release(); }
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

} // namespace engine
