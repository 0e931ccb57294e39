#pragma once

#include <string>

namespace engine {

// The program's configuration file (JSON object). Every key is optional; unknown keys are
// ignored; a missing or broken file is logged and leaves every key at its default.
class Configuration {
public:
    static Configuration& getInstance();

    // Replaces the current values with the file's; false (and empty) when it can't be read.
    bool loadFile(const std::string& path);
    // Same from text (tests).
    bool loadText(const std::string& json);
    void clear();

    bool has(const std::string& key) const;
    // Strings are returned as they stand, numbers and booleans as their text.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    void setString(const std::string& key, const std::string& value);

private:
    Configuration() = default;
    struct Entries;
    Entries& entries() const;
};

} // namespace engine
