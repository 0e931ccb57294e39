#include "NativeBridge.h"

#include "JavaLocalString.h"

#include "host/JniHelper.h"
#include "host/ScopedJniEnv.h"

namespace {

// Calls call(info) when the host class has the method. A thread that was not attached to the
// VM is attached for the call and detached again; an attached one is left as it was.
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
    // A throwing host method must not leave its exception to the next JNI call.
    host::JniHelper::clearException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

std::string NativeBridge::getUUID()
{
    std::string id;
    callHost("getUUID", "()Ljava/lang/String;", [&](const host::JniMethodInfo& info) {
        auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
        if (!info.env->ExceptionCheck())
            id = host::JniHelper::jstring2string(info.env, text);
        if (text)
            info.env->DeleteLocalRef(text);
    });
    return id;
}

void NativeBridge::showAlert(const std::string& title, const std::string& message, const std::string& button)
{
    callHost(
        "showAlert", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", [&](const host::JniMethodInfo& info) {
            JavaLocalString first(info.env, title);
            JavaLocalString second(info.env, message);
            JavaLocalString third(info.env, button);
            info.env->CallStaticVoidMethod(info.classID, info.methodID, first.get(), second.get(), third.get());
        });
}

void NativeBridge::openStore()
{
    callHost("openStore", "()V",
        [](const host::JniMethodInfo& info) { info.env->CallStaticVoidMethod(info.classID, info.methodID); });
}

void NativeBridge::setLocalNotification(const std::string& message, int delaySeconds, int id)
{
    callHost("setLocalNotification", "(Ljava/lang/String;II)V", [&](const host::JniMethodInfo& info) {
        JavaLocalString text(info.env, message);
        info.env->CallStaticVoidMethod(
            info.classID, info.methodID, text.get(), static_cast<jint>(delaySeconds), static_cast<jint>(id));
    });
}

void NativeBridge::cancelLocalNotification(int id)
{
    callHost("cancelLocalNotification", "(I)V", [&](const host::JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    });
}

float NativeBridge::getDensity()
{
    float density = 1.0f;
    callHost("getDensity", "()F", [&](const host::JniMethodInfo& info) {
        const jfloat answer = info.env->CallStaticFloatMethod(info.classID, info.methodID);
        if (!info.env->ExceptionCheck())
            density = answer;
    });
    return density;
}

void NativeBridge::mkResourceDir(const std::string& path)
{
    callHost("mkResourceDir", "(Ljava/lang/String;)V", [&](const host::JniMethodInfo& info) {
        JavaLocalString text(info.env, path);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, text.get());
    });
}
