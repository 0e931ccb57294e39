/*
 * Carries named calls from C++ to static methods of the host's Java class through JNI. Each
 * ActivityAccessor method passes its texts as C pointers to the exported function of the same
 * kind, which looks up class and method, wraps the texts as Java strings, makes the call and
 * clears an exception the host threw. No lookup is kept between calls, so class and method
 * references never outlive the call that fetched them. A failed lookup ends the call early with
 * its default answer.
 */
#include "ActivityAccessor.h"

#include "JavaLocalString.h"

#include "engine/base/Log.h"
#include "host/JniHelper.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTag = "ActivityAccessor";

// One generic call's method information; the class reference is dropped with it.
struct MethodInfo {
    // Set together with classID, so the destructor may use env whenever classID is not null.
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;

    MethodInfo() = default;
    // A copy would hold the same local reference, and both destructors would delete it.
    MethodInfo(const MethodInfo&) = delete;
    MethodInfo& operator=(const MethodInfo&) = delete;
    ~MethodInfo()
    {
        if (classID)
            env->DeleteLocalRef(classID);
    }
};

// Fills info for the host class's static method; false (logged) when the class or the method
// is missing. The calling thread is attached when needed and stays attached.
bool getMethodInfo(MethodInfo& info, const char* method, const char* signature)
{
    JNIEnv* env = host::JniHelper::getEnv();
    if (env) {
        const std::string hostClass = host::JniHelper::getHostClass();
        jclass classID = env->FindClass(hostClass.c_str());
        if (!classID) {
            // A failed FindClass leaves a Java exception pending, and most JNI calls are not
            // allowed until it is cleared.
            env->ExceptionClear();
            engine::logTag(kTag, "Failed to find class of %s", hostClass.c_str());
        } else if (jmethodID methodID = env->GetStaticMethodID(classID, method, signature)) {
            info.env = env;
            info.classID = classID;
            info.methodID = methodID;
            return true;
        } else {
            env->ExceptionClear();
            // info is still empty on this path, so its destructor would not release the class; it
            // has to be dropped here.
            env->DeleteLocalRef(classID);
        }
    }
    // All three failures end here: no environment, no class, no method. A missing class therefore
    // logs two lines, the other two cases just this one.
    engine::logTag(kTag, "false == methodInfo");
    return false;
}

// Building a std::string from a null pointer is undefined, so null turns into "" before it reaches
// JavaLocalString.
std::string text(const char* value)
{
    return value ? value : "";
}

// True when the call threw; the exception is cleared so the next JNI call works.
bool threw(JNIEnv* env, const char* method)
{
    return host::JniHelper::clearException(env, method);
}

} // namespace

extern "C" {

void doFunctionJNI(const char* name, const char* argument)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doFunction", "(Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    JavaLocalString first(info.env, text(name));
    JavaLocalString second(info.env, text(argument));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, first.get(), second.get());
    threw(info.env, "doFunction");
}

char* doStringFunctionJNI(const char* name, const char* argument)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doStringFunction", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"))
        return nullptr;
    JavaLocalString first(info.env, text(name));
    JavaLocalString second(info.env, text(argument));
    auto answer = static_cast<jstring>(
        info.env->CallStaticObjectMethod(info.classID, info.methodID, first.get(), second.get()));
    std::string result;
    // When the host threw, its answer is not read and the result stays "". The caller thus gets an
    // empty text for an exception and null for a failed lookup.
    if (!threw(info.env, "doStringFunction"))
        result = host::JniHelper::jstring2string(info.env, answer);
    if (answer)
        info.env->DeleteLocalRef(answer);
    // strdup allocates with malloc, which is why callers release the text with free() and not
    // delete. The copy ends at the first zero byte.
    return strdup(result.c_str());
}

void doFunctionWithArgJNI(
    const char* name, const char* first, const char* second, const char* third, const char* fourth)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doFunctionWithArg",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    JavaLocalString a0(info.env, text(name));
    JavaLocalString a1(info.env, text(first));
    JavaLocalString a2(info.env, text(second));
    JavaLocalString a3(info.env, text(third));
    JavaLocalString a4(info.env, text(fourth));
    // The arguments are variadic, so the compiler does not check them against the signature: its
    // five String entries must match the name and four texts in number and order.
    info.env->CallStaticVoidMethod(info.classID, info.methodID, a0.get(), a1.get(), a2.get(), a3.get(), a4.get());
    threw(info.env, "doFunctionWithArg");
}

int doIntFunctionJNI(const char* name, const char* argument)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doIntFunction", "(Ljava/lang/String;Ljava/lang/String;)I"))
        return 0;
    JavaLocalString first(info.env, text(name));
    JavaLocalString second(info.env, text(argument));
    const jint answer = info.env->CallStaticIntMethod(info.classID, info.methodID, first.get(), second.get());
    // The value of a call that threw has no meaning, so 0 replaces it. A caller cannot tell this 0
    // from a real answer of 0.
    return threw(info.env, "doIntFunction") ? 0 : answer;
}

int doIntFunctionIntJNI(const char* name, int value)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doIntFunctionInt", "(Ljava/lang/String;I)I"))
        return 0;
    JavaLocalString first(info.env, text(name));
    // The cast gives the variadic call exactly the 32-bit integer that the "I" in the signature
    // announces.
    const jint answer
        = info.env->CallStaticIntMethod(info.classID, info.methodID, first.get(), static_cast<jint>(value));
    return threw(info.env, "doIntFunctionInt") ? 0 : answer;
}

void doFunctionIntJNI(const char* name, int value)
{
    MethodInfo info;
    if (!getMethodInfo(info, "doFunctionInt", "(Ljava/lang/String;I)V"))
        return;
    JavaLocalString first(info.env, text(name));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, first.get(), static_cast<jint>(value));
    threw(info.env, "doFunctionInt");
}

} // extern "C"

void ActivityAccessor::doFunction(const std::string& name, const std::string& argument)
{
    doFunctionJNI(name.c_str(), argument.c_str());
}

std::optional<std::string> ActivityAccessor::doStringFunction(const std::string& name, const std::string& argument)
{
    // Null becomes no value, while an empty text stays a value.
    char* answer = doStringFunctionJNI(name.c_str(), argument.c_str());
    if (!answer)
        return std::nullopt;
    // The text is copied before its buffer is freed; the other order would read released memory.
    std::string result(answer);
    std::free(answer);
    return result;
}

void ActivityAccessor::doFunctionWithArg(const std::string& name, const std::string& first, const std::string& second,
    const std::string& third, const std::string& fourth)
{
    doFunctionWithArgJNI(name.c_str(), first.c_str(), second.c_str(), third.c_str(), fourth.c_str());
}

int ActivityAccessor::doIntFunction(const std::string& name, const std::string& argument)
{
    return doIntFunctionJNI(name.c_str(), argument.c_str());
}

int ActivityAccessor::doIntFunctionInt(const std::string& name, int value)
{
    return doIntFunctionIntJNI(name.c_str(), value);
}

void ActivityAccessor::doFunctionInt(const std::string& name, int value)
{
    doFunctionIntJNI(name.c_str(), value);
}
