#pragma once

#include <string>

// Typed access to the settings store; every save is flushed at once.
class UD {
public:
    static void saveInt(const char* key, int value);
    static void saveBool(const char* key, bool value);
    static void saveString(const char* key, std::string value);

    // Missing keys read as 0, false or "".
    static int loadInt(const char* key);
    static bool loadBool(const char* key);
    static std::string loadString(const char* key);
};
