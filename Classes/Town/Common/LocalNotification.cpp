/*
 * Hands reminder requests to static methods of the host over JNI; the id given to show is what
 * cancel names later.
 */
#include "Town/Common/LocalNotification.h"

#include "host/HostCall.h"
#include "host/JniHelper.h"

namespace kesh {

void LocalNotification::show(std::string text, int seconds, int id)
{
    host::callStatic("showLocalNotification", "(Ljava/lang/String;II)V", [&](const host::JniMethodInfo& info) {
        jstring message = host::JniHelper::newString(info.env, text);
        info.env->CallStaticVoidMethod(
            info.classID, info.methodID, message, static_cast<jint>(seconds), static_cast<jint>(id));
        // A local reference is released at once, so that repeated calls do not fill the thread's
        // reference table.
        if (message)
            info.env->DeleteLocalRef(message);
    });
}

void LocalNotification::cancel(int id)
{
    host::callStatic("cancelLocalNotification", "(I)V", [&](const host::JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    });
}

} // namespace kesh
