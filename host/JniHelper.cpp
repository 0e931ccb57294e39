#include "host/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/Configuration.h"
#include "host/Utf16.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef BRIGHTMOOR_HOST_CLASSPATH
#define BRIGHTMOOR_HOST_CLASSPATH ""
#endif

namespace host {

namespace {

constexpr const char* kTag = "JniHelper";
constexpr const char* kDefaultHostClass = "app/brightmoor/DesktopHost";

// A local reference to className, or null with the exception cleared and a line logged.
jclass findClass(JNIEnv* env, const char* className)
{
    jclass classID = env->FindClass(className);
    if (!classID) {
        env->ExceptionClear();
        engine::logTag(kTag, "Failed to find class %s", className);
    }
    return classID;
}

std::string temporaryDir()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// The compiled host classes beside the executable (the program's build tree), else the folder
// fixed when the build was configured (test programs live elsewhere in the tree).
std::string defaultClassPath()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = exe.parent_path() / "host" / "classes";
        if (std::filesystem::is_directory(beside, error))
            return beside.string();
    }
    return BRIGHTMOOR_HOST_CLASSPATH;
}

JavaVM* createJavaVM()
{
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A VM that someone else started in this process serves us too.
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) {
        return vm;
    }
    const std::string classPath = "-Djava.class.path="
        + engine::Configuration::getInstance().getString("host_classpath", defaultClassPath());
    // Crash reports go to the temporary folder, not the working directory.
    const std::string errorFile = "-XX:ErrorFile=" + temporaryDir() + "/hs_err_%p.log";
    // -Xrs: the VM leaves SIGINT, SIGTERM, SIGHUP and SIGQUIT to us and SDL.
    // -XX:-UsePerfData: no statistics file in /tmp, outside the writable folder.
    // -XX:+DisableAttachMechanism: with -Xrs the VM would open its attach socket in /tmp at
    // start, on a thread of its own; nothing here attaches tools to the host's VM.
    // -Xms8m: the host's heap starts small and grows when needed (the limit stays the VM's
    // own), instead of a share of the machine's memory made ready before the first call.
    // -Xint: the host is a few hundred lines called now and then; without the compilers the VM
    // starts a few milliseconds sooner and has no compiler threads to run.
    JavaVMOption options[] = {
        { const_cast<char*>("-Xrs"), nullptr },
        { const_cast<char*>("-XX:-UsePerfData"), nullptr },
        { const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr },
        { const_cast<char*>("-Xms8m"), nullptr },
        { const_cast<char*>("-Xint"), nullptr },
        { const_cast<char*>(errorFile.c_str()), nullptr },
        { const_cast<char*>(classPath.c_str()), nullptr },
    };
    JavaVMInitArgs args {};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    const jint result = JNI_CreateJavaVM(&vm, &env, &args);
    if (result != JNI_OK) {
        engine::logTag(kTag, "Failed to start the Java VM (%d)", static_cast<int>(result));
        return nullptr;
    }
    engine::logTag(kTag, "Java VM started (%s)", classPath.c_str());
    // Creating the VM attached this thread; leave it as it was, so attach/detach pairs hold.
    vm->DetachCurrentThread();
    return vm;
}

// Detaches a thread that getEnv attached when that thread ends: an attached thread that exits
// leaves a dead Java thread behind.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread()
    {
        if (attached) {
            if (JavaVM* vm = JniHelper::getJavaVM()) {
                vm->DetachCurrentThread();
            }
        }
    }
};
thread_local AttachedThread tAttached;

} // namespace

std::string JniHelper::getHostClass()
{
    return engine::Configuration::getInstance().getString("host_class", kDefaultHostClass);
}

JavaVM* JniHelper::getJavaVM()
{
    // Never from a static initialiser: test discovery runs the binaries at build time.
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    std::call_once(once, [] { vm = createJavaVM(); });
    return vm;
}

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = getJavaVM();
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        engine::logTag(kTag, "Failed to get the environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        engine::logTag(kTag, "Failed to attach the thread to the Java VM");
        return nullptr;
    }
    tAttached.attached = true;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::clearException(JNIEnv* env, const char* context)
{
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    engine::logTag(kTag, "Java exception cleared (%s)", context);
    return true;
}

bool JniHelper::getStaticMethodInfo(
    JniMethodInfo& info, const char* className, const char* methodName, const char* signature)
{
    info = {};
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) {
        return false;
    }
    jclass classID = findClass(env, className);
    if (!classID) {
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        engine::logTag(kTag, "Failed to find static method id of %s.%s %s", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text)
{
    if (!env || !text) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return {};
    }
    static_assert(sizeof(jchar) == sizeof(char16_t));
    std::string result = Utf16::toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text)
{
    if (!env) {
        return nullptr;
    }
    const std::u16string units = Utf16::fromUtf8(text);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!result) {
        clearException(env, "NewString");
    }
    return result;
}

bool JniHelper::registerNatives(const char* className, const std::vector<JNINativeMethod>& methods)
{
    JNIEnv* env = getEnv();
    if (!env || !className) {
        return false;
    }
    jclass classID = findClass(env, className);
    if (!classID) {
        return false;
    }
    const jint result = env->RegisterNatives(classID, methods.data(), static_cast<jint>(methods.size()));
    env->DeleteLocalRef(classID);
    if (result != JNI_OK) {
        env->ExceptionClear();
        engine::logTag(kTag, "Failed to register the natives of %s", className);
        return false;
    }
    return true;
}

} // namespace host
