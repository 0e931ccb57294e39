/*
 * Turns file names into full paths and reads, writes and removes files, and converts XML property
 * lists into Value trees. Reads and existence checks go through fullPathForFilename, which depends
 * on the package root and the search paths; writing, deleting, renaming and creating folders use
 * the path exactly as given. A property list is loaded by pugixml, passed through plistRoot, which
 * checks its depth, and then converted by plistDict, plistArray and plistNodeToValue calling one
 * another. Failures come back as empty values or false, not as exceptions of this class.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

// An empty path stays empty, because "/" would name the root folder instead of nothing.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string defaultPackageRoot()
{
    const char* env = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
    // A variable that is set but empty counts as unset.
    std::string base = (env && *env) ? env : BRIGHTMOOR_DEFAULT_PACKAGE_DIR;
    return withSlash(base) + "assets/";
}

bool statPath(const std::string& path, struct stat& info)
{
    // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
    // missing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Elements inside one another; far more than any property list of ours needs. The
// conversion below recurses once per level, so deeper files are refused before it runs.
constexpr int kMaxPlistDepth = 128;

// Declared early because dictionaries and arrays convert their children through it, while it calls
// back into both.
Value plistNodeToValue(const pugi::xml_node& node);

// Walks the tree without recursion (pugixml itself parses without it).
bool nestsDeeperThan(const pugi::xml_node& root, int limit)
{
    // Levels below the root, which itself is 0. Text is a node too, so the text of a <string>
    // counts one level more than its element. With a limit of 128, a node 128 levels down passes
    // and one at 129 is refused.
    int depth = 0;
    pugi::xml_node node = root;
    for (;;) {
        if (pugi::xml_node child = node.first_child()) {
            if (++depth > limit)
                return true;
            node = child;
            continue;
        }
        // Climbs to the nearest ancestor that still has a sibling to visit. Testing the depth
        // first keeps the walk from leaving the root for the root's own siblings.
        while (depth > 0 && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (depth == 0)
            return false;
        node = node.next_sibling();
    }
}

ValueMap plistDict(const pugi::xml_node& dict)
{
    ValueMap map;
    // Children alternate <key> and the value element.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        // A last key without a value ends the dictionary and is dropped.
        if (!value)
            break;
        // When a key occurs twice, the later value replaces the earlier one.
        map[key.text().as_string()] = plistNodeToValue(value);
    }
    return map;
}

ValueVector plistArray(const pugi::xml_node& array)
{
    ValueVector vector;
    for (pugi::xml_node item : array.children()) {
        // Stray text between the elements is a node as well and is no array item.
        if (item.type() == pugi::node_element)
            vector.push_back(plistNodeToValue(item));
    }
    return vector;
}

Value plistNodeToValue(const pugi::xml_node& node)
{
    const std::string name = node.name();
    if (name == "dict")
        return Value(plistDict(node));
    if (name == "array")
        return Value(plistArray(node));
    // Text that is not a number converts to 0 here and for "real"; it is not reported.
    if (name == "integer")
        return Value(node.text().as_int());
    if (name == "real")
        return Value(node.text().as_double());
    if (name == "true")
        return Value(true);
    if (name == "false")
        return Value(false);
    // string, date, data: kept as their text.
    return Value(node.text().as_string());
}

// The root element inside <plist>, or null when the document is not a property list.
pugi::xml_node plistRoot(const pugi::xml_document& doc)
{
    // Every refusal returns a null node. Its name() is "", so the callers' comparison with "dict"
    // or "array" fails without a separate null check.
    pugi::xml_node plist = doc.child("plist");
    if (!plist)
        return {};
    if (nestsDeeperThan(plist, kMaxPlistDepth)) {
        log("FileUtils: property list nested deeper than %d levels; refused", kMaxPlistDepth);
        return {};
    }
    for (pugi::xml_node child : plist.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils()
    : mPackageRoot(defaultPackageRoot())
    , mWritablePath(getDefaultWritablePath())
{
}

std::string FileUtils::getDefaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return withSlash(xdg) + "brightmoor/";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        // Only reached without a usable HOME. The entry can be null, and pw_dir is storage of the
        // C library, so it is copied into the result before returning.
        const passwd* entry = getpwuid(getuid());
        home = entry && entry->pw_dir && *entry->pw_dir == '/' ? entry->pw_dir : nullptr;
    }
    // No shared fallback such as /tmp: another account could prepare it.
    return home ? withSlash(home) + ".local/share/brightmoor/" : "";
}

void FileUtils::setPackageRoot(const std::string& path) { mPackageRoot = withSlash(path); }

const std::string& FileUtils::getPackageRoot() const { return mPackageRoot; }

std::string FileUtils::getWritablePath() const { return mWritablePath; }

void FileUtils::setWritablePath(const std::string& path)
{
    // Relative, it would be looked up along the search paths, which lie in the package.
    std::error_code error;
    // Normalising works on the text alone: from /home/u, "data/../save" becomes "/home/u/save". An
    // empty path skips the conversion and stays empty.
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, error).lexically_normal();
    mWritablePath = withSlash(error ? path : absolute.string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { mSearchPaths = paths; }

const std::vector<std::string>& FileUtils::getSearchPaths() const { return mSearchPaths; }

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    // The order is the priority: an entry added at the front is tried before the others.
    if (front)
        mSearchPaths.insert(mSearchPaths.begin(), path);
    else
        mSearchPaths.push_back(path);
}

bool FileUtils::isAbsolutePath(const std::string& path) const
{
    return !path.empty() && path[0] == '/';
}

// Anything that exists matches, folders included, so callers that need a certain kind check the
// mode themselves. With the root "/pkg/assets/" and the entry "hd", "a.png" is tried as
// "/pkg/assets/hd/a.png" and then as "/pkg/assets/a.png".
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty())
        return "";
    struct stat info;
    if (isAbsolutePath(filename))
        return statPath(filename, info) ? filename : "";
    for (const std::string& entry : mSearchPaths) {
        std::string dir = isAbsolutePath(entry) ? withSlash(entry) : mPackageRoot + withSlash(entry);
        std::string candidate = dir + filename;
        if (statPath(candidate, info))
            return candidate;
    }
    std::string candidate = mPackageRoot + filename;
    return statPath(candidate, info) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& path) const
{
    struct stat info;
    // A failed lookup gives "", which statPath rejects, so info is read only after a successful
    // stat.
    return statPath(fullPathForFilename(path), info) && S_ISREG(info.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat info;
    std::string trimmed = path;
    // Stops at one character so that "/" itself survives.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return statPath(fullPathForFilename(trimmed), info) && S_ISDIR(info.st_mode);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& path) const
{
    std::string full = fullPathForFilename(path);
    struct stat info;
    // Folders and devices are refused before opening; opening a pipe, for instance, could block.
    if (!statPath(full, info) || !S_ISREG(info.st_mode))
        return {};
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file)
        return {};
    // In one read of the size the file had: a music file or a font is megabytes.
    std::vector<unsigned char> data(static_cast<std::size_t>(info.st_size));
    // fread can return less than asked when the file has shrunk, so the buffer is cut to what
    // arrived.
    data.resize(std::fread(data.data(), 1, data.size(), file));
    // A file that grew since is read to its end.
    unsigned char more[4096];
    // If stat said 10000 bytes and the file now has 15000, the loop adds 4096 and then 904. It
    // ends at the first read that gives nothing.
    for (std::size_t got; (got = std::fread(more, 1, sizeof more, file)) > 0;)
        data.insert(data.end(), more, more + got);
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const
{
    std::vector<unsigned char> data = getDataFromFile(path);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const
{
    // Opening empties an existing file at once; the parent folder must already exist.
    std::FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the expression so that the file is closed even after a failed write.
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

bool FileUtils::createDirectory(const std::string& fullPath) const
{
    std::error_code error;
    // The error is not examined: the check that follows decides, so an existing folder counts as
    // success.
    fs::create_directories(fullPath, error);
    return fs::is_directory(fullPath, error);
}

bool FileUtils::removeDirectory(const std::string& fullPath) const
{
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is refused rather than treated
    // as the folder.
    if (!fs::is_directory(fs::symlink_status(fullPath, error)))
        return false;
    // On failure part of the contents may already be gone.
    fs::remove_all(fullPath, error);
    if (error) {
        log("FileUtils: can't remove %s: %s", fullPath.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const
{
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const
{
    // An existing file at the target is replaced; a move to another file system fails.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
    // Resolved here first so that a missing file is logged differently from one that cannot be
    // parsed.
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        log("FileUtils: property list %s not found", filename.c_str());
        return {};
    }
    std::string data = getStringFromFile(full);
    return getValueMapFromData(data.data(), data.size());
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) const
{
    pugi::xml_document doc;
    // Null data is caught before pugixml sees it; empty data fails in load_buffer and ends the
    // same way.
    if (!data || !doc.load_buffer(data, size)) {
        log("FileUtils: property list is not readable XML");
        return {};
    }
    pugi::xml_node root = plistRoot(doc);
    if (std::strcmp(root.name(), "dict") != 0) {
        log("FileUtils: property list has no dictionary at its root");
        return {};
    }
    return plistDict(root);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const
{
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        log("FileUtils: property list %s not found", filename.c_str());
        return {};
    }
    std::string data = getStringFromFile(full);
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size())) {
        log("FileUtils: property list %s is not readable XML", full.c_str());
        return {};
    }
    pugi::xml_node root = plistRoot(doc);
    if (std::strcmp(root.name(), "array") != 0) {
        log("FileUtils: property list %s has no array at its root", full.c_str());
        return {};
    }
    return plistArray(root);
}

} // namespace engine
