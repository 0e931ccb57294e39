/*
 * Lends the calling thread's Java environment to one scope: the constructor attaches the thread
 * only when the VM reports it detached, and the destructor undoes just that attachment.
 */
#include "host/ScopedJniEnv.h"

#include "engine/base/Log.h"
#include "host/JniHelper.h"

namespace host {

ScopedJniEnv::ScopedJniEnv()
{
    JavaVM* vm = JniHelper::getJavaVM();
    if (!vm) {
        return;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        mEnv = static_cast<JNIEnv*>(env);
    } else if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
            mEnv = static_cast<JNIEnv*>(env);
            mAttached = true;
        } else {
            engine::logTag("JniHelper", "Failed to attach the thread to the Java VM");
        }
    } else {
        engine::logTag("JniHelper", "Failed to get the environment (%d)", static_cast<int>(state));
    }
}

ScopedJniEnv::~ScopedJniEnv()
{
    // Set only after a successful attach here, so an inner scope leaves the outer one's
    // environment usable.
    if (mAttached) {
        JniHelper::getJavaVM()->DetachCurrentThread();
    }
}

} // namespace host
