/*
 * Gives the host tests a started host and a typed way to call its static Java methods. callHost
 * looks the method up, turns the C++ arguments into jvalues, picks the JNI call from the result
 * type and converts the answer back. The fixture resets the host and starts it on a temporary
 * folder before each test, and clears the process-wide configuration before and after.
 */
#pragma once

#include "engine/platform/Configuration.h"
#include "host/HostRuntime.h"
#include "host/JniHelper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace hosttest {

// Local references of the arguments of one call, dropped afterwards.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env)
        : mEnv(env)
    {
    }
    ~LocalRefs()
    {
        for (jobject ref : mRefs) {
            mEnv->DeleteLocalRef(ref);
        }
    }
    // The reference is remembered here and stays valid until the destructor, so it outlives the
    // Java call that uses it.
    jvalue operator()(const std::string& text)
    {
        jvalue v;
        v.l = host::JniHelper::newString(mEnv, text);
        mRefs.push_back(v.l);
        return v;
    }
    jvalue operator()(const char* text) { return (*this)(std::string(text)); }
    jvalue operator()(int value)
    {
        jvalue v;
        v.i = value;
        return v;
    }
    // Separate from the int overload because a jvalue is a union: the field written has to be the
    // one the method signature reads.
    jvalue operator()(bool value)
    {
        jvalue v;
        v.z = value ? JNI_TRUE : JNI_FALSE;
        return v;
    }

private:
    JNIEnv* mEnv;
    std::vector<jobject> mRefs;
};

// Calls the host class as the game does; fails the test when the method is missing or throws.
template <typename Result, typename... Args> Result callHost(const char* method, const char* signature, Args... args)
{
    host::JniMethodInfo info;
    const std::string hostClass = host::JniHelper::getHostClass();
    if (!host::JniHelper::getStaticMethodInfo(info, hostClass.c_str(), method, signature)) {
        ADD_FAILURE() << "no host method " << method << signature;
        if constexpr (std::is_void_v<Result>) {
            return;
        } else {
            return Result {};
        }
    }
    JNIEnv* env = info.env;
    LocalRefs refs(env);
    // The extra empty jvalue keeps the array from having zero elements when there are no
    // arguments; JNI reads only as many as the signature names.
    const jvalue values[] = { refs(args)..., jvalue {} };
    // Runs after the result has been converted. Clearing the exception keeps it from disturbing
    // the next JNI call on this thread.
    const auto finish = [&] {
        env->DeleteLocalRef(info.classID);
        EXPECT_FALSE(env->ExceptionCheck()) << method << " threw";
        env->ExceptionClear();
    };
    if constexpr (std::is_void_v<Result>) {
        env->CallStaticVoidMethodA(info.classID, info.methodID, values);
        finish();
    } else {
        Result result {};
        if constexpr (std::is_same_v<Result, int>) {
            result = env->CallStaticIntMethodA(info.classID, info.methodID, values);
        } else if constexpr (std::is_same_v<Result, float>) {
            result = env->CallStaticFloatMethodA(info.classID, info.methodID, values);
        } else if constexpr (std::is_same_v<Result, std::string>) {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(info.classID, info.methodID, values));
            result = host::JniHelper::jstring2string(env, text);
            env->DeleteLocalRef(text);
        } else {
            static_assert(std::is_same_v<Result, std::vector<std::string>>);
            auto array = static_cast<jobjectArray>(env->CallStaticObjectMethodA(info.classID, info.methodID, values));
            // A method that threw returns null, which counts as an empty list.
            const jsize n = array ? env->GetArrayLength(array) : 0;
            for (jsize i = 0; i < n; ++i) {
                auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
                result.push_back(host::JniHelper::jstring2string(env, item));
                // Dropped in each round, so the number of local references does not grow with the
                // array.
                env->DeleteLocalRef(item);
            }
            env->DeleteLocalRef(array);
        }
        finish();
        return result;
    }
}

inline std::vector<std::string> receivedCalls()
{
    return callHost<std::vector<std::string>>("getReceivedCalls", "()[Ljava/lang/String;");
}

inline std::vector<std::string> notifications()
{
    return callHost<std::vector<std::string>>("getNotifications", "()[Ljava/lang/String;");
}

// The host started on a fresh writable directory, in the state of a fresh process.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Configuration::getInstance().clear();
        ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
        callHost<void>("reset", "()V");
        ASSERT_TRUE(host::HostRuntime::start(mDir));
    }
    void TearDown() override
    {
        engine::Configuration::getInstance().clear();
    }

    // Has to stay above mDir, which is initialised from it: members are built in the order of
    // declaration.
    testsupport::TempDir mTemp{"brightmoor-host"};
    const std::string mDir = mTemp.path();
};

} // namespace hosttest
