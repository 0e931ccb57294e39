#pragma once

#include "sskit/AnimeData.h"

#include <string>
#include <unordered_map>

namespace ss {

// The registered animation data files, each known by its file name without folder and
// extension ("ss/chara/chara12/chara12.ssbp" is "chara12"). Game thread only.
class ResourceManager {
public:
    // The image folder the game passes for "pictures from the resource tree".
    static const std::string s_null;

    static ResourceManager* getInstance();

    // Reads and registers a data file of the resource tree; returns its key. A key that is
    // already registered is left as it is. A missing or unreadable file is logged and not
    // registered (a later call, once the file is there, registers it).
    // imageBaseDir: folder searched first for the pictures; s_null for the resource tree.
    std::string addData(const std::string& dataPath, const std::string& imageBaseDir = s_null);
    bool isDataKeyExists(const std::string& dataKey) const;
    // Forgets a registered data file; players keep their own copy of what they play.
    void removeData(const std::string& dataKey);

    // The animation `animeName` of the data `dataKey`: looked up as written in the file
    // ("chara12/stay"), then as key + "/" + name. Null when the key or the name is unknown.
    const AnimeData* findAnimation(const std::string& dataKey, const std::string& animeName) const;

    // The key addData gives a path: its file name without folder and extension.
    static std::string keyForPath(const std::string& dataPath);
    // A file of the resource tree: <writable>resource/<path> when it exists, else the search
    // paths; "" when neither has it.
    static std::string resolvePath(const std::string& path);

private:
    ResourceManager() = default;

    // Animations of one file, by the names written in it.
    using AnimeTable = std::unordered_map<std::string, AnimeData>;
    std::unordered_map<std::string, AnimeTable> mData;
};

} // namespace ss
