/*
 * Holds flat key-value settings, read from a JSON object or set one by one. Every value is stored
 * as text, whatever its JSON type, and getInt parses it back on demand. Each load starts by
 * clearing, so files do not merge and a failed load leaves the store empty.
 */
#include "engine/platform/Configuration.h"

#include "engine/base/Log.h"
#include "engine/platform/JsonReader.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

struct Configuration::Entries {
    std::map<std::string, std::string> values;
};

Configuration& Configuration::getInstance()
{
    static Configuration configuration;
    return configuration;
}

Configuration::Entries& Configuration::entries() const
{
    // Created on first use and shared by all callers. Being static, it can be changed through a
    // const method.
    static Entries stored;
    return stored;
}

bool Configuration::loadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clear();
        log("config: can't read configuration file %s", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!loadText(text.str())) {
        log("config: ignoring broken configuration file %s", path.c_str());
        return false;
    }
    return true;
}

bool Configuration::loadText(const std::string& json)
{
    // Also drops values set earlier through setString, so overrides must come after loading.
    clear();
    rapidjson::Document document;
    if (JsonReader::parse(document, json.data(), json.size()).IsError() || !document.IsObject())
        return false;
    auto& values = entries().values;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const auto& value = it->value;
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (value.IsString())
            values[key] = std::string(value.GetString(), value.GetStringLength());
        else if (value.IsBool())
            values[key] = value.GetBool() ? "true" : "false";
        else if (value.IsInt64())
            values[key] = std::to_string(value.GetInt64());
        else if (value.IsNumber())
            values[key] = std::to_string(value.GetDouble());
    }
    return true;
}

void Configuration::clear()
{
    entries().values.clear();
}

bool Configuration::has(const std::string& key) const
{
    return entries().values.count(key) != 0;
}

std::string Configuration::getString(const std::string& key, const std::string& fallback) const
{
    auto it = entries().values.find(key);
    return it == entries().values.end() ? fallback : it->second;
}

int Configuration::getInt(const std::string& key, int fallback) const
{
    auto it = entries().values.find(key);
    if (it == entries().values.end())
        return fallback;
    char* end = nullptr;
    long value = std::strtol(it->second.c_str(), &end, 10);
    // No digits parsed means the fallback, as for "true". Trailing text is ignored, so "12px"
    // gives 12 and "1.500000" gives 1.
    return end == it->second.c_str() ? fallback : static_cast<int>(value);
}

void Configuration::setString(const std::string& key, const std::string& value)
{
    entries().values[key] = value;
}

} // namespace engine
