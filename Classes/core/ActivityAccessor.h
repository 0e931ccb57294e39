#pragma once

#include <optional>
#include <string>

// Generic calls of the host activity: a function name and its arguments go to one of six
// generic host methods. A missing host class or method logs under "ActivityAccessor" and
// answers the default (nothing, 0 or no text).
class ActivityAccessor {
public:
    static void doFunction(const std::string& name, const std::string& argument);
    // No value when the host lacks the method.
    static std::optional<std::string> doStringFunction(const std::string& name, const std::string& argument);
    static void doFunctionWithArg(const std::string& name, const std::string& first, const std::string& second,
        const std::string& third, const std::string& fourth);
    static int doIntFunction(const std::string& name, const std::string& argument);
    static int doIntFunctionInt(const std::string& name, int value);
    static void doFunctionInt(const std::string& name, int value);
};

// The exported functions that do the JNI work, under plain names. Null texts pass as "".
extern "C" {
void doFunctionJNI(const char* name, const char* argument);
// A malloc'd copy of the host's answer that the caller frees with free(); null when the host
// lacks the method.
char* doStringFunctionJNI(const char* name, const char* argument);
void doFunctionWithArgJNI(
    const char* name, const char* first, const char* second, const char* third, const char* fourth);
int doIntFunctionJNI(const char* name, const char* argument);
int doIntFunctionIntJNI(const char* name, int value);
void doFunctionIntJNI(const char* name, int value);
}
