/*
 * Starts the Java side of the host by calling its static init method over JNI with the writable
 * directory, then passes on a store outcome if the configuration names one. The outcome comes
 * second, once init has returned without an exception. Only a missing or throwing init makes start
 * fail.
 */
#include "host/HostRuntime.h"

#include "engine/base/Log.h"
#include "engine/platform/Configuration.h"
#include "host/JniHelper.h"

#include <array>
#include <charconv>
#include <utility>

namespace host {

namespace {

constexpr const char* kTag = "HostRuntime";

// The desktop host's store outcomes (also the purchase poll's answers).
constexpr std::array<std::pair<const char*, int>, 5> kOutcomes { {
    { "pending", 0 },
    { "bought", 1 },
    { "restored", 2 },
    { "cancelled", 3 },
    { "error", 4 },
} };

} // namespace

// Accepts a name from kOutcomes or a plain number, so "bought" gives 1 and "7" gives 7; -1 means
// there is nothing to pass on.
int HostRuntime::storeOutcomeFromConfiguration()
{
    const auto& configuration = engine::Configuration::getInstance();
    if (!configuration.has("store_outcome")) {
        return -1;
    }
    const std::string text = configuration.getString("store_outcome");
    for (const auto& [name, code] : kOutcomes) {
        if (text == name) {
            return code;
        }
    }
    int code = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be a number: "2x" stops before the end and "-2" is negative, so both are
    // logged and ignored.
    if (error == std::errc {} && end == text.data() + text.size() && code >= 0) {
        return code;
    }
    engine::logTag(kTag, "Unknown store_outcome \"%s\" ignored", text.c_str());
    return -1;
}

bool HostRuntime::start(const std::string& writableDir)
{
    const std::string hostClass = JniHelper::getHostClass();
    JniMethodInfo init;
    if (!JniHelper::getStaticMethodInfo(init, hostClass.c_str(), "init", "(Ljava/lang/String;)V")) {
        engine::logTag(kTag, "No host: %s cannot be started", hostClass.c_str());
        return false;
    }
    jstring dir = JniHelper::newString(init.env, writableDir);
    init.env->CallStaticVoidMethod(init.classID, init.methodID, dir);
    // DeleteLocalRef is among the JNI calls allowed while an exception is pending, so the
    // references can go before the check below.
    init.env->DeleteLocalRef(dir);
    init.env->DeleteLocalRef(init.classID);
    if (JniHelper::clearException(init.env, "init")) {
        return false;
    }

    const int outcome = storeOutcomeFromConfiguration();
    if (outcome >= 0) {
        JniMethodInfo set;
        // A host without this method, or one that throws in it, still counts as started.
        if (JniHelper::getStaticMethodInfo(set, hostClass.c_str(), "setStoreOutcome", "(I)V")) {
            set.env->CallStaticVoidMethod(set.classID, set.methodID, static_cast<jint>(outcome));
            set.env->DeleteLocalRef(set.classID);
            JniHelper::clearException(set.env, "setStoreOutcome");
        }
    }
    return true;
}

} // namespace host
