/*
 * Loads animation data files into tables held in mData, from which Player copies the animation it
 * plays. addData derives a key from the file name, locates and parses the file, and stores its
 * table under that key for later lookups. Picture paths are resolved during loading, so a picture
 * that turns up afterwards is seen only after removeData and another addData. A failed load is
 * logged but still returns the key, so isDataKeyExists tells whether the data is there.
 */
#include "sskit/ResourceManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <optional>

namespace ss {

const std::string ResourceManager::s_null;

namespace {

constexpr float kDefaultFps = 30;

// Reads one entry of "animations"; nullopt (logged) when it is not an object.
std::optional<AnimeData> readAnimation(const std::string& file, const std::string& name,
                                       const rapidjson::Value& entry, const std::string& imageBaseDir)
{
    if (!entry.IsObject()) {
        engine::log("ss::ResourceManager: \"%s\" in \"%s\" is not an object; skipped", name.c_str(), file.c_str());
        return std::nullopt;
    }
    AnimeData anime;
    anime.name = name;
    if (auto it = entry.FindMember("pictures"); it != entry.MemberEnd() && it->value.IsArray()) {
        for (const auto& picture : it->value.GetArray()) {
            std::string path;
            if (picture.IsString()) {
                // The data file's own image folder wins; the path as written is the fallback.
                if (!imageBaseDir.empty())
                    path = ResourceManager::resolvePath(imageBaseDir + "/" + picture.GetString());
                if (path.empty())
                    path = ResourceManager::resolvePath(picture.GetString());
                if (path.empty())
                    engine::log("ss::ResourceManager: picture \"%s\" of \"%s\" not found", picture.GetString(),
                                name.c_str());
            }
            // Pushed even when empty, because Player pairs textures with pictures by index and a
            // dropped entry would shift the later frames.
            anime.pictures.push_back(path);
        }
    }
    // A missing or unusable count falls back to one frame per picture.
    anime.frames = anime.pictures.empty() ? 1 : static_cast<int>(anime.pictures.size());
    if (auto it = entry.FindMember("frames"); it != entry.MemberEnd()) {
        // IsInt is false for a number written as 12.0, so that too keeps the fallback. A count
        // above the number of pictures is fine: with 10 frames and 4 pictures, frame 5 shows
        // picture 5 * 4 / 10 = 2.
        if (it->value.IsInt() && it->value.GetInt() > 0)
            anime.frames = it->value.GetInt();
        else
            engine::log("ss::ResourceManager: bad frame count of \"%s\" in \"%s\"", name.c_str(), file.c_str());
    }
    anime.fps = kDefaultFps;
    if (auto it = entry.FindMember("fps"); it != entry.MemberEnd()) {
        const double fps = it->value.IsNumber() ? it->value.GetDouble() : 0;
        if (std::isfinite(fps) && fps > 0)
            anime.fps = static_cast<float>(fps);
        else
            engine::log("ss::ResourceManager: bad fps of \"%s\" in \"%s\"", name.c_str(), file.c_str());
    }
    // The length is tested before the elements are indexed; any other shape leaves the size zero.
    if (auto it = entry.FindMember("size"); it != entry.MemberEnd() && it->value.IsArray()
        && it->value.Size() == 2 && it->value[0].IsNumber() && it->value[1].IsNumber()) {
        anime.size = engine::Size(it->value[0].GetFloat(), it->value[1].GetFloat());
    }
    return anime;
}

} // namespace

ResourceManager* ResourceManager::getInstance()
{
    static ResourceManager instance;
    return &instance;
}

// "anime/chara12.json" gives "chara12". Only the last extension goes, and a leading dot is kept,
// so ".json" does not become an empty key. The folder is not part of the key.
std::string ResourceManager::keyForPath(const std::string& dataPath)
{
    const std::size_t slash = dataPath.find_last_of('/');
    std::string name = slash == std::string::npos ? dataPath : dataPath.substr(slash + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string ResourceManager::resolvePath(const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    if (path.empty())
        return "";
    // A relative path is tried under "resource/" in the writable folder first, so a downloaded
    // file takes precedence over one of the same name found by the normal search. Callers read an
    // empty result as not found.
    if (!files->isAbsolutePath(path)) {
        const std::string downloaded = files->getWritablePath() + "resource/" + path;
        if (files->isFileExist(downloaded))
            return downloaded;
    }
    return files->fullPathForFilename(path);
}

std::string ResourceManager::addData(const std::string& dataPath, const std::string& imageBaseDir)
{
    const std::string key = keyForPath(dataPath);
    // Data already registered under this key is kept, even when dataPath or imageBaseDir differs;
    // removeData must come first to load it anew.
    if (mData.count(key))
        return key;

    const std::string fullPath = resolvePath(dataPath);
    if (fullPath.empty()) {
        engine::log("ss::ResourceManager: data file \"%s\" not found", dataPath.c_str());
        return key;
    }
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fullPath);
    rapidjson::Document doc;
    const rapidjson::ParseResult parsed = engine::JsonReader::parse(doc, text.data(), text.size());
    // FindMember below needs an object, so a root of another type is turned away here. Nothing is
    // stored on this path, and a later addData tries the file again.
    if (parsed.IsError() || !doc.IsObject()) {
        engine::log("ss::ResourceManager: data file \"%s\" is broken (%s at %zu)", dataPath.c_str(),
                    parsed.IsError() ? rapidjson::GetParseError_En(parsed.Code()) : "not an object",
                    parsed.Offset());
        return key;
    }
    AnimeTable table;
    if (auto it = doc.FindMember("animations"); it != doc.MemberEnd() && it->value.IsObject()) {
        for (const auto& member : it->value.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (auto anime = readAnimation(dataPath, name, member.value, imageBaseDir))
                table.emplace(name, std::move(*anime));
        }
    } else {
        engine::log("ss::ResourceManager: data file \"%s\" has no animations", dataPath.c_str());
    }
    // A file without animations is registered too, with an empty table: its key exists, but
    // lookups in it give null.
    mData.emplace(key, std::move(table));
    return key;
}

bool ResourceManager::isDataKeyExists(const std::string& dataKey) const
{
    return mData.count(dataKey) != 0;
}

void ResourceManager::removeData(const std::string& dataKey)
{
    mData.erase(dataKey);
}

// The result points into mData and is valid only until removeData drops the key; Player::play
// copies the entry for that reason. The exact name is tried first, then the name prefixed with the
// key: "stay" in data "chara12" also finds "chara12/stay".
const AnimeData* ResourceManager::findAnimation(const std::string& dataKey, const std::string& animeName) const
{
    auto data = mData.find(dataKey);
    if (data == mData.end())
        return nullptr;
    if (auto it = data->second.find(animeName); it != data->second.end())
        return &it->second;
    if (auto it = data->second.find(dataKey + "/" + animeName); it != data->second.end())
        return &it->second;
    return nullptr;
}

} // namespace ss
