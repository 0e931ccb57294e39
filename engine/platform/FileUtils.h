#pragma once

#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace engine {

// Files of the app package, the search paths and the writable directory.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The app package root (assets/ of the build); every relative search path lies under it.
    void setPackageRoot(const std::string& path);
    const std::string& getPackageRoot() const;

    // Always ends in "/" and is absolute: a relative path is taken from the working folder at
    // the time of the call, so it names the same folder whatever changes later.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // ${XDG_DATA_HOME:-$HOME/.local/share}/brightmoor/, ignoring a relative XDG_DATA_HOME;
    // without an absolute HOME the account's home folder; "" when there is none.
    static std::string getDefaultWritablePath();

    // Relative entries lie under the package root, absolute ones are used as they are;
    // after them the package root itself is searched.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);

    // The first existing file along the search paths; an absolute existing path as it is;
    // "" when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;

    bool isFileExist(const std::string& path) const;           // relative names are resolved
    bool isDirectoryExist(const std::string& path) const;      // relative names are resolved
    bool isAbsolutePath(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;            // "" when missing
    std::vector<unsigned char> getDataFromFile(const std::string& path) const; // empty when missing
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;   // parents too; true when it exists
    bool removeDirectory(const std::string& fullPath) const;   // with its contents
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;

    // XML property lists; a missing or broken file gives an empty value and a log line.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size) const;

private:
    FileUtils();
    std::string mPackageRoot;
    std::string mWritablePath;
    std::vector<std::string> mSearchPaths;
};

} // namespace engine
