/*
 * Carries calls to the host over JNI and brings its answers back to callbacks. showAlert and tweet
 * put the callback in a global slot and then call the host; the native functions bound by
 * registerNatives later receive the answer and post it to the game thread, where the slot is
 * emptied and the callback told and deleted. There is one slot per kind of request, so a new
 * request deletes a different callback still waiting there.
 */
#include "Town/Common/NativeUtility.h"

#include "engine/base/TaskQueue.h"
#include "host/HostCall.h"
#include "host/JniHelper.h"

#include <vector>

namespace kesh {
namespace {

// Game thread only.
AlertBoxCallback* gAlertCallback = nullptr;
NativeUtilityTweetCallback* gTweetCallback = nullptr;

template <class T> void keep(T*& slot, T* callback)
{
    // Registering the same pointer again must not delete it, or the slot would hold a freed
    // object.
    if (slot == callback)
        return;
    delete slot;
    slot = callback;
}

void JNICALL alertResultNative(JNIEnv*, jclass, jint result)
{
    NativeUtility::onAlertBoxResult(static_cast<int>(result));
}

void JNICALL tweetedNative(JNIEnv*, jclass)
{
    NativeUtility::onTweeted();
}

void callWithStrings(const char* method, const char* signature, const std::vector<std::string>& texts)
{
    host::callStatic(method, signature, [&](const host::JniMethodInfo& info) {
        std::vector<jstring> strings;
        for (const auto& text : texts)
            strings.push_back(host::JniHelper::newString(info.env, text));
        // The JNI call is variadic, so each count needs its own line. The last branch reads five
        // entries: texts must hold one, two or five strings.
        if (strings.size() == 1)
            info.env->CallStaticVoidMethod(info.classID, info.methodID, strings[0]);
        else if (strings.size() == 2)
            info.env->CallStaticVoidMethod(info.classID, info.methodID, strings[0], strings[1]);
        else
            info.env->CallStaticVoidMethod(
                info.classID, info.methodID, strings[0], strings[1], strings[2], strings[3], strings[4]);
        for (jstring s : strings) {
            if (s)
                info.env->DeleteLocalRef(s);
        }
    });
}

} // namespace

void NativeUtility::showAlert(const _alert& alert, AlertBoxCallback* callback)
{
    // In the slot before the host is called, so that a quick answer finds it.
    keep(gAlertCallback, callback);
    // The host takes the buttons as cancel, other, ok.
    callWithStrings("showAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        { alert.title, alert.message, alert.okButton, alert.cancelButton, alert.otherButton });
}

void NativeUtility::openUrl(const char* url)
{
    // A std::string cannot be built from a null pointer, so null becomes an empty text.
    callWithStrings("openUrl", "(Ljava/lang/String;)V", { url ? url : "" });
}

void NativeUtility::tweet(const char* text, const char* image, NativeUtilityTweetCallback* callback)
{
    keep(gTweetCallback, callback);
    callWithStrings("tweet", "(Ljava/lang/String;Ljava/lang/String;)V", { text ? text : "", image ? image : "" });
}

void NativeUtility::setAutoLock(bool enabled)
{
    host::callStatic("setAutoLock", "(Z)V", [&](const host::JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jboolean>(enabled));
    });
}

bool NativeUtility::registerNatives()
{
    const std::string hostClass = host::JniHelper::getHostClass();
    const std::vector<JNINativeMethod> natives = {
        { const_cast<char*>("onAlertBoxResult"), const_cast<char*>("(I)V"),
            reinterpret_cast<void*>(&alertResultNative) },
        { const_cast<char*>("onTweeted"), const_cast<char*>("()V"), reinterpret_cast<void*>(&tweetedNative) },
    };
    return host::JniHelper::registerNatives(hostClass.c_str(), natives);
}

void NativeUtility::onAlertBoxResult(int result)
{
    // result is captured by value, as the task may run after this function has returned.
    engine::GameThreadQueue::getInstance().post([result] {
        AlertBoxCallback* callback = gAlertCallback;
        if (!callback)
            return;
        // Emptied before the call, so the callback may itself show another alert: the new callback
        // lands in a free slot instead of deleting the one that is running.
        gAlertCallback = nullptr;
        callback->onAlertBoxResult(result);
        delete callback;
    });
}

void NativeUtility::onTweeted()
{
    engine::GameThreadQueue::getInstance().post([] {
        NativeUtilityTweetCallback* callback = gTweetCallback;
        if (!callback)
            return;
        gTweetCallback = nullptr;
        callback->onTweeted();
        delete callback;
    });
}

} // namespace kesh
