#include "Town/Common/LocalNotification.h"

#include "host/JniHelper.h"
#include "host/ScopedJniEnv.h"

namespace kesh {

namespace {

template <class Call> void callHost(const char* method, const char* signature, Call call)
{
    host::ScopedJniEnv scope;
    if (!scope.get())
        return;
    host::JniMethodInfo info;
    const std::string hostClass = host::JniHelper::getHostClass();
    if (!host::JniHelper::getStaticMethodInfo(info, hostClass.c_str(), method, signature))
        return;
    call(info);
    host::JniHelper::clearException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

void LocalNotification::show(std::string text, int seconds, int id)
{
    callHost("showLocalNotification", "(Ljava/lang/String;II)V", [&](const host::JniMethodInfo& info) {
        jstring message = host::JniHelper::newString(info.env, text);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, message, static_cast<jint>(seconds),
                                       static_cast<jint>(id));
        if (message)
            info.env->DeleteLocalRef(message);
    });
}

void LocalNotification::cancel(int id)
{
    callHost("cancelLocalNotification", "(I)V", [&](const host::JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    });
}

} // namespace kesh
