#pragma once

#include <jni.h>

namespace host {

// The calling thread's environment for one call: attaches the thread when it is not attached
// and detaches it again at the end of the scope; an attached thread is left as it was.
class ScopedJniEnv {
public:
    ScopedJniEnv();
    ~ScopedJniEnv();
    ScopedJniEnv(const ScopedJniEnv&) = delete;
    ScopedJniEnv& operator=(const ScopedJniEnv&) = delete;

    // Null when the VM could not start.
    JNIEnv* get() const { return mEnv; }
    bool attachedHere() const { return mAttached; }

private:
    JNIEnv* mEnv = nullptr;
    bool mAttached = false;
};

} // namespace host
