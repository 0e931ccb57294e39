/*
 * Checks the JNI layer under the host: attaching threads, looking up methods, converting strings,
 * registering natives and starting the runtime. The thread tests read the attachment state
 * straight from the VM, so the helper under test does not report on itself. The failure tests
 * share one rule: no Java exception may stay pending, because it would spoil the next JNI call on
 * that thread. Settings go through the configuration, which is process-wide, so the tests that
 * fill it also clear it.
 */
#include "HostFixture.h"

#include "engine/base/Log.h"
#include "host/HostCall.h"
#include "host/ScopedJniEnv.h"

#include <filesystem>
#include <pwd.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using hosttest::callHost;
using hosttest::HostFixture;

// Asks without attaching: JNI_OK for an attached thread, JNI_EDETACHED for one that is not.
// JniHelper::getEnv cannot serve here, since it attaches the thread it is called on.
jint threadState(JavaVM* vm)
{
    void* env = nullptr;
    return vm->GetEnv(&env, JNI_VERSION_1_6);
}

TEST_F(HostFixture, ScopedEnvAttachesAnUnattachedThreadAndDetachesIt)
{
    JavaVM* vm = host::JniHelper::getJavaVM();
    // Each starts at the opposite of the value expected below, so an assignment that never ran
    // shows as a failure.
    jint before = JNI_OK, during = JNI_EDETACHED, after = JNI_OK;
    bool attachedHere = false;
    std::string id;
    std::thread worker([&] {
        before = threadState(vm);
        {
            host::ScopedJniEnv scoped;
            attachedHere = scoped.attachedHere();
            during = threadState(vm);
            id = callHost<std::string>("getUUID", "()Ljava/lang/String;");
        }
        after = threadState(vm);
    });
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_TRUE(attachedHere);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_FALSE(id.empty());
}

TEST_F(HostFixture, ScopedEnvLeavesAnAttachedThreadAttached)
{
    JavaVM* vm = host::JniHelper::getJavaVM();
    ASSERT_NE(host::JniHelper::getEnv(), nullptr);
    {
        host::ScopedJniEnv scoped;
        EXPECT_FALSE(scoped.attachedHere());
        EXPECT_EQ(scoped.get(), host::JniHelper::getEnv());
    }
    EXPECT_EQ(threadState(vm), JNI_OK);
}

TEST_F(HostFixture, CallStaticRunsOnlyFoundMethodsAndClearsWhatTheyThrow)
{
    JNIEnv* env = host::JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    bool missingRan = false;
    EXPECT_FALSE(host::callStatic("doesNotExist", "()V", [&](const host::JniMethodInfo&) { missingRan = true; }));
    EXPECT_FALSE(missingRan);

    std::string id;
    // Returns true because the method was found and the callable ran; the exception the callable
    // leaves behind does not change that.
    EXPECT_TRUE(host::callStatic("getUUID", "()Ljava/lang/String;", [&](const host::JniMethodInfo& info) {
        auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
        id = host::JniHelper::jstring2string(info.env, text);
        info.env->DeleteLocalRef(text);
        // As a throwing host method would leave it.
        jclass error = info.env->FindClass("java/lang/IllegalStateException");
        info.env->ThrowNew(error, "thrown by the host");
        info.env->DeleteLocalRef(error);
    }));
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(env->ExceptionCheck());
}

// Thread.activeCount counts the calling thread's group and its subgroups, so two numbers compare
// only when taken from the same group.
int liveJavaThreads()
{
    JNIEnv* env = host::JniHelper::getEnv();
    jclass thread = env->FindClass("java/lang/Thread");
    const jint count = env->CallStaticIntMethod(thread, env->GetStaticMethodID(thread, "activeCount", "()I"));
    env->DeleteLocalRef(thread);
    return count;
}

TEST_F(HostFixture, GetEnvAttachesAThreadUntilItEnds)
{
    JavaVM* vm = host::JniHelper::getJavaVM();
    const int threadsBefore = liveJavaThreads();
    jint during = JNI_EDETACHED;
    int density = 0;
    std::thread worker([&] {
        // A failed assertion returns from the lambda only; during then keeps JNI_EDETACHED and the
        // check after join fails too.
        ASSERT_NE(host::JniHelper::getEnv(), nullptr);
        during = threadState(vm);
        density = static_cast<int>(callHost<float>("getDensity", "()F"));
    });
    // Nothing in the lambda detaches the thread, so that has to happen while the thread ends,
    // which is complete once join returns.
    worker.join();
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(density, 1);
    // The ended thread was detached: Java no longer counts it.
    EXPECT_EQ(liveJavaThreads(), threadsBefore);
}

struct MissingCase {
    const char* name;
    std::string className; // empty: the host class
    const char* method;
    const char* signature;
    const char* logged;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissingHostMethod : public HostFixture, public ::testing::WithParamInterface<MissingCase> { };

TEST_P(MissingHostMethod, FailsWithoutPendingExceptionAndLogs)
{
    const auto& c = GetParam();
    const std::string className = c.className.empty() ? host::JniHelper::getHostClass() : c.className;
    engine::LogCapture log;
    host::JniMethodInfo info;
    info.classID = reinterpret_cast<jclass>(1); // must be cleared by the lookup
    EXPECT_FALSE(host::JniHelper::getStaticMethodInfo(info, className.c_str(), c.method, c.signature));
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    // The thread goes on calling Java normally.
    EXPECT_FALSE(callHost<std::string>("getUUID", "()Ljava/lang/String;").empty());
}

// wrongSignature asks for doIntFunction with one string where the host has it with two, and JNI
// matches name and signature together. instanceOnlyClass asks for String.length, which exists with
// that signature but is not static.
INSTANTIATE_TEST_SUITE_P(Lookups, MissingHostMethod,
    ::testing::Values(MissingCase { "missingClass", "app/brightmoor/NoSuchHost", "getUUID", "()Ljava/lang/String;",
                          "Failed to find class app/brightmoor/NoSuchHost" },
        MissingCase { "missingMethod", "", "doesNotExist", "()V", "Failed to find static method id" },
        MissingCase {
            "wrongSignature", "", "doIntFunction", "(Ljava/lang/String;)I", "Failed to find static method id" },
        MissingCase { "instanceOnlyClass", "java/lang/String", "length", "()I", "Failed to find static method id" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFixture, StringsCrossInUtf8BothWays)
{
    JNIEnv* env = host::JniHelper::getEnv();
    // The third text holds two characters outside the 16-bit range, four bytes each in UTF-8.
    // JNI's own UTF functions use a modified form that writes such a character as two 3-byte
    // halves, so they cannot carry these bytes unchanged.
    const std::string texts[]
        = { "エラー", "ネットワークに接続できません", "\xF0\xA0\xAE\xB7野家 \xF0\x9F\x98\x80", "" };
    for (const std::string& text : texts) {
        jstring java = host::JniHelper::newString(env, text);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(host::JniHelper::jstring2string(env, java), text);
        env->DeleteLocalRef(java);
    }
    // Java sees real characters: U+20BB7 is one surrogate pair, not two 3-byte halves.
    jstring pair = host::JniHelper::newString(env, "\xF0\xA0\xAE\xB7");
    EXPECT_EQ(env->GetStringLength(pair), 2);
    env->DeleteLocalRef(pair);

    // Through the host and back: what Java stored is what we sent.
    callHost<void>("showAlert", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "エラー", texts[2], "OK");
    const auto calls = hosttest::receivedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "showAlert|エラー|" + texts[2] + "|OK");
    EXPECT_EQ(host::JniHelper::jstring2string(env, nullptr), "");
}

TEST_F(HostFixture, RegisterNativesFailsCleanlyForMissingTargets)
{
    // The unary plus turns the lambda into a plain function pointer, which the cast to void*
    // needs. The host class declares no native of this name, so the VM throws on registration and
    // the helper has to clear that.
    static JNINativeMethod unknown[] = {
        { const_cast<char*>("noSuchNative"), const_cast<char*>("()V"),
            reinterpret_cast<void*>(+[](JNIEnv*, jclass) {}) },
    };
    engine::LogCapture log;
    EXPECT_FALSE(host::JniHelper::registerNatives(host::JniHelper::getHostClass().c_str(), { unknown[0] }));
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    EXPECT_FALSE(host::JniHelper::registerNatives("app/brightmoor/NoSuchHost", { unknown[0] }));
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    EXPECT_TRUE(log.contains("Failed to register the natives of"));
    EXPECT_TRUE(log.contains("Failed to find class app/brightmoor/NoSuchHost"));
}

TEST(HostRuntime, StartFailsForAMissingHostClass)
{
    engine::Configuration::getInstance().setString("host_class", "app/brightmoor/NoSuchHost");
    const testsupport::TempDir dir("brightmoor-host");
    engine::LogCapture log;
    EXPECT_FALSE(host::HostRuntime::start(dir.path()));
    EXPECT_TRUE(log.contains("Failed to find class app/brightmoor/NoSuchHost"));
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    // The configuration outlives this test, and there is no fixture here to clear it; the missing
    // class name would otherwise be left for whatever runs next.
    engine::Configuration::getInstance().clear();
}

struct OutcomeCase {
    const char* name;
    const char* configured; // null: unset
    int expected;
};

void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreOutcomeConfiguration : public ::testing::TestWithParam<OutcomeCase> { };

TEST_P(StoreOutcomeConfiguration, ReadsNamesAndNumbers)
{
    auto& configuration = engine::Configuration::getInstance();
    configuration.clear();
    if (GetParam().configured) {
        configuration.setString("store_outcome", GetParam().configured);
    }
    EXPECT_EQ(host::HostRuntime::storeOutcomeFromConfiguration(), GetParam().expected);
    configuration.clear();
}

// -1 means no usable setting and has to differ from 0, which is the valid outcome pending. A
// number counts only if the whole text is one and it is not negative: 3 gives 3, while 1x and -2
// give -1.
INSTANTIATE_TEST_SUITE_P(Values, StoreOutcomeConfiguration,
    ::testing::Values(OutcomeCase { "unset", nullptr, -1 }, OutcomeCase { "bought", "bought", 1 },
        OutcomeCase { "restored", "restored", 2 }, OutcomeCase { "cancelled", "cancelled", 3 },
        OutcomeCase { "error", "error", 4 }, OutcomeCase { "pending", "pending", 0 }, OutcomeCase { "number", "3", 3 },
        OutcomeCase { "unknownName", "maybe", -1 }, OutcomeCase { "trailingText", "1x", -1 },
        OutcomeCase { "negative", "-2", -1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFixture, TheVmKeepsNoStatisticsFileOutsideTheWritableFolder)
{
    ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    // A HotSpot VM by default keeps its performance counters in a file named after the process id,
    // in a folder named after the user: process 4711 of user builder has
    // /tmp/hsperfdata_builder/4711.
    const std::string statistics = std::string("/tmp/hsperfdata_") + account->pw_name + "/" + std::to_string(getpid());
    EXPECT_FALSE(std::filesystem::exists(statistics)) << statistics;
}

} // namespace
