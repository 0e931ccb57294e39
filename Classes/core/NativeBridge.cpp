/*
 * Each method forwards to one static Java method through host::callStatic, which gets the method's
 * name and JNI signature and a lambda that makes the actual call. The signature, the JNI call
 * variant and the argument order have to agree with each other, since the compiler checks none of
 * them against the string. Text arguments are held in JavaLocalString objects, so their local
 * references are released when the lambda ends. The two methods with a result set their default
 * first and overwrite it inside the lambda.
 */
#include "NativeBridge.h"

#include "JavaLocalString.h"

#include "host/HostCall.h"
#include "host/JniHelper.h"

std::string NativeBridge::getUUID()
{
    std::string id;
    host::callStatic("getUUID", "()Ljava/lang/String;", [&](const host::JniMethodInfo& info) {
        auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
        // With a Java exception pending the returned reference has no meaning and most JNI calls
        // are forbidden, so the text is left unread and id stays "". DeleteLocalRef below is among
        // the calls still permitted then.
        if (!info.env->ExceptionCheck())
            id = host::JniHelper::jstring2string(info.env, text);
        if (text)
            info.env->DeleteLocalRef(text);
    });
    return id;
}

void NativeBridge::showAlert(const std::string& title, const std::string& message, const std::string& button)
{
    host::callStatic(
        "showAlert", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", [&](const host::JniMethodInfo& info) {
            JavaLocalString first(info.env, title);
            JavaLocalString second(info.env, message);
            JavaLocalString third(info.env, button);
            info.env->CallStaticVoidMethod(info.classID, info.methodID, first.get(), second.get(), third.get());
        });
}

void NativeBridge::openStore()
{
    host::callStatic("openStore", "()V",
        [](const host::JniMethodInfo& info) { info.env->CallStaticVoidMethod(info.classID, info.methodID); });
}

void NativeBridge::setLocalNotification(const std::string& message, int delaySeconds, int id)
{
    // The two I's are the delay and then the id. Swapped arguments would still match this
    // signature, so the order has to be kept by hand.
    host::callStatic("setLocalNotification", "(Ljava/lang/String;II)V", [&](const host::JniMethodInfo& info) {
        JavaLocalString text(info.env, message);
        info.env->CallStaticVoidMethod(
            info.classID, info.methodID, text.get(), static_cast<jint>(delaySeconds), static_cast<jint>(id));
    });
}

void NativeBridge::cancelLocalNotification(int id)
{
    host::callStatic("cancelLocalNotification", "(I)V", [&](const host::JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    });
}

float NativeBridge::getDensity()
{
    float density = 1.0f;
    host::callStatic("getDensity", "()F", [&](const host::JniMethodInfo& info) {
        const jfloat answer = info.env->CallStaticFloatMethod(info.classID, info.methodID);
        if (!info.env->ExceptionCheck())
            density = answer;
    });
    return density;
}

void NativeBridge::mkResourceDir(const std::string& path)
{
    host::callStatic("mkResourceDir", "(Ljava/lang/String;)V", [&](const host::JniMethodInfo& info) {
        JavaLocalString text(info.env, path);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, text.get());
    });
}
