#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace host {

// What a successful static-method lookup gives for one call. classID is a local reference the
// caller deletes after the call.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The process's Java VM and the calls the game makes into the host class.
class JniHelper {
public:
    // The JNI form of the host class ("app/brightmoor/DesktopHost"), from "host_class".
    static std::string getHostClass();

    // The process's VM, created on first use with the class path from "host_classpath" and
    // kept for the process's life; null when it cannot start (logged).
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when it is not attached. The
    // thread stays attached; use ScopedJniEnv where the caller wants it detached again.
    static JNIEnv* getEnv();

    // Looks up a static method of className (JNI form). On failure the pending exception is
    // cleared, a line is logged and info is left empty.
    static bool getStaticMethodInfo(
        JniMethodInfo& info, const char* className, const char* methodName, const char* signature);

    // Java String -> UTF-8 (null gives ""). Goes through UTF-16, so 4-byte characters survive.
    static std::string jstring2string(JNIEnv* env, jstring text);
    // UTF-8 -> a new local Java String the caller deletes; null only when the VM is out of memory.
    static jstring newString(JNIEnv* env, const std::string& text);

    // Binds native methods of className (an executable's Java_... symbols are not found by the
    // VM). False, logged and with no exception pending when the class or a method is missing.
    static bool registerNatives(const char* className, const std::vector<JNINativeMethod>& methods);

    // Clears and logs a pending exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* context);
};

} // namespace host
