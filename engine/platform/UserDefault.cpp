/*
 * Keeps settings as strings in memory and stores them in one XML file of key and value entries.
 * Each access first goes through ensureLoaded, which reads the file on first use or when the
 * writable path has changed; getters convert the text and setters replace it. Changes reach the
 * disk only through flush, and a reload before that drops them.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

const char* kFileName = "UserDefault.xml";
const char* kRootName = "userDefault";

// write may take part of the data: of 10 bytes it may accept 4, then cursor moves 4 on and 6 are
// left. A signal before any byte was written is no error and the call is repeated.
bool writeAll(int fd, const std::string& data)
{
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t written = ::write(fd, cursor, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The rename is only durable once the directory entry itself is on disk.
void syncDirectory(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// digits counts significant digits. 9 bring a float back unchanged and 17 a double: 0.1f is stored
// as 0.100000001, which strtof reads as the same float.
std::string formatReal(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

} // namespace

UserDefault* UserDefault::getInstance()
{
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::getFilePath() const
{
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::ensureLoaded()
{
    if (!mLoaded || mLoadedPath != getFilePath())
        reload();
}

void UserDefault::reload()
{
    mValues.clear();
    // Set before the early returns, so a missing or broken file is not read again at every access.
    mLoaded = true;
    mLoadedPath = getFilePath();

    // A file that cannot be opened just means an empty store; one that opens but does not parse is
    // moved aside below.
    std::FILE* probe = std::fopen(mLoadedPath.c_str(), "rb");
    if (!probe)
        return; // first run: nothing stored yet
    std::fclose(probe);

    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(mLoadedPath.c_str());
    pugi::xml_node root = doc.child(kRootName);
    if (!result || !root) {
        // Keep the broken file for inspection and start from an empty store.
        std::string aside = mLoadedPath + ".corrupt";
        log("UserDefault: %s is unreadable (%s), kept as %s", mLoadedPath.c_str(),
            result ? "no settings root" : result.description(), aside.c_str());
        if (std::rename(mLoadedPath.c_str(), aside.c_str()) != 0)
            log("UserDefault: can't move %s aside: %s", mLoadedPath.c_str(), std::strerror(errno));
        return;
    }
    // An entry without a key is skipped, one without a value gives an empty string, and of two
    // with the same key the last wins.
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        if (key)
            mValues[key.value()] = entry.attribute("value").value();
    }
}

// The pointer leads into mValues, so use it before the next change or reload.
const std::string* UserDefault::find(const char* key)
{
    ensureLoaded();
    if (!key)
        return nullptr;
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

void UserDefault::store(const char* key, std::string value)
{
    ensureLoaded();
    if (key)
        mValues[key] = std::move(value);
}

int UserDefault::getIntegerForKey(const char* key, int fallback)
{
    const std::string* text = find(key);
    // The fallback serves a missing key alone: "12abc" gives 12 and "abc" gives 0.
    return text ? static_cast<int>(std::strtol(text->c_str(), nullptr, 10)) : fallback;
}

bool UserDefault::getBoolForKey(const char* key, bool fallback)
{
    const std::string* text = find(key);
    if (!text)
        return fallback;
    // Accepts what setBoolForKey writes and also numbers: "1" is true, while "0", "false" and
    // "TRUE" are false.
    return *text == "true" || std::strtol(text->c_str(), nullptr, 10) != 0;
}

float UserDefault::getFloatForKey(const char* key, float fallback)
{
    const std::string* text = find(key);
    return text ? std::strtof(text->c_str(), nullptr) : fallback;
}

double UserDefault::getDoubleForKey(const char* key, double fallback)
{
    const std::string* text = find(key);
    return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& fallback)
{
    const std::string* text = find(key);
    return text ? *text : fallback;
}

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setFloatForKey(const char* key, float value) { store(key, formatReal(value, 9)); }

void UserDefault::setDoubleForKey(const char* key, double value) { store(key, formatReal(value, 17)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

bool UserDefault::hasKey(const char* key) { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const char* key)
{
    ensureLoaded();
    if (key)
        mValues.erase(key);
}

void UserDefault::flush()
{
    // Without this, a flush before any read would replace the saved settings with an empty list.
    ensureLoaded();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, value] : mValues) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = value.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();

    const std::string dir = FileUtils::getInstance()->getWritablePath();
    FileUtils::getInstance()->createDirectory(dir);
    const std::string path = getFilePath();
    // In the same directory, so that the rename stays within one file system, where it is atomic.
    const std::string temp = path + ".tmp";

    // Write beside the file, sync, then swap it in: a crash leaves the old file or the new
    // one, never half of one.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("UserDefault: can't write %s: %s", temp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that the file is closed even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        log("UserDefault: can't save %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return;
    }
    syncDirectory(dir);
    mLoadedPath = path;
}

} // namespace engine
