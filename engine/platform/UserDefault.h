#pragma once

#include <map>
#include <string>

namespace engine {

// The persistent key-value settings store. Missing keys read as 0, false or "".
// The file lives in the writable directory; `flush` writes it atomically (temporary file,
// fsync, rename), so a crash never leaves a half-written store.
class UserDefault {
public:
    static UserDefault* getInstance();

    int getIntegerForKey(const char* key, int fallback = 0);
    bool getBoolForKey(const char* key, bool fallback = false);
    float getFloatForKey(const char* key, float fallback = 0.f);
    double getDoubleForKey(const char* key, double fallback = 0.0);
    std::string getStringForKey(const char* key, const std::string& fallback = "");

    void setIntegerForKey(const char* key, int value);
    void setBoolForKey(const char* key, bool value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    void flush();

    // Drops what is in memory and reads the file again from the current writable directory
    // (the first access does this by itself).
    void reload();
    std::string getFilePath() const;

private:
    UserDefault() = default;
    void ensureLoaded();
    const std::string* find(const char* key);
    void store(const char* key, std::string value);
    bool mLoaded = false;
    std::string mLoadedPath; // file the values came from; a new writable directory reloads

    std::map<std::string, std::string> mValues;
};

} // namespace engine
