#pragma once

#include "host/JniHelper.h"
#include "host/ScopedJniEnv.h"

#include <string>

namespace host {

// Calls call(info) when the host class has the static method; false when the VM could not start
// or the method is missing (the lookup logs). A thread that was not attached to the VM is
// attached for the call and detached again; an attached one is left as it was.
template <class Call> bool callStatic(const char* method, const char* signature, Call call)
{
    ScopedJniEnv scope;
    if (!scope.get())
        return false;
    JniMethodInfo info;
    const std::string hostClass = JniHelper::getHostClass();
    if (!JniHelper::getStaticMethodInfo(info, hostClass.c_str(), method, signature))
        return false;
    call(info);
    // A throwing host method must not leave its exception to the next JNI call.
    JniHelper::clearException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

} // namespace host
