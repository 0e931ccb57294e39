// The download of a new resource set and its unpacking into <writable>/resource/.
#include "ResServer.h"

#include "Common.h"
#include "ResServerApp.h"
#include "ServerConfig.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/network/ZipFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/time/Actions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/statvfs.h>

using namespace engine;
using resserver::kApp;

namespace {

// True for a file as well as a folder; a path that stat cannot reach for another reason also reads
// as absent.
bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string resourceRoot()
{
    return FileUtils::getInstance()->getWritablePath() + "resource/";
}

// Every folder of `entry` (a checked name below `root`) up to its last "/", made where missing:
// packers need not write folder entries. False, with a line, when one cannot be made.
bool makeFolders(const std::string& root, const std::string& entry)
{
    // Each "/" closes one folder, outermost first, because mkdir makes a single level: "a/b/c.png"
    // makes "a", then "a/b". A name without "/" makes nothing, and "a/b/" makes both of its
    // folders.
    for (std::size_t slash = entry.find('/'); slash != std::string::npos; slash = entry.find('/', slash + 1)) {
        const std::string folder = root + entry.substr(0, slash);
        struct stat info;
        if (::stat(folder.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            log("ResServer: \"%s\" stands where a folder of \"%s\" goes", folder.c_str(), entry.c_str());
            return false;
        }
        // EEXIST is no failure: the folder may have appeared since the stat above.
        if (::mkdir(folder.c_str(), 0775) != 0 && errno != EEXIST) {
            std::perror(folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// The folder is made again at once because the downloads are stored directly in it and fitsOnDisk
// asks for the free space at this path.
void ResServer::removeLocalResource()
{
    const std::string path = resourceRoot();
    if (exists(path))
        FileUtils::getInstance()->removeDirectory(path);
    Common::getInstance()->dropTables();
    if (!exists(path) && ::mkdir(path.c_str(), 0775) != 0)
        log("%s failed", path.c_str());
}

// One step of a chain, not a loop: each call starts one archive after a second's delay, and
// onSuccess calls back here when it is unpacked. With two archives the calls see index 1, 2 and 3;
// the third is past the count and completes the update.
void ResServer::dlResourceDo()
{
    ++mZipIndex;
    char text[256];
    if (mZipIndex > mZipCount) {
        // The one place that stores the installed version; a chain that ends earlier never gets
        // here.
        UD::saveString("ResManageVersion", UD::loadString("ResManageVersionNew"));
        // The upgrade values come from tables this update may have changed.
        Common::getInstance()->initialize();
        setLoadingText("完了しました");
        setProgressText("");
        // The finished text stays for a second. mCheckFinished turns true only afterwards, so a
        // gotoNext call during that second leaves the layer in place.
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
            mCheckFinished = true;
            gotoNext();
        }),
            nullptr));
        return;
    }
    std::snprintf(text, sizeof text, "読み込み中(%i/%i)…しばらくお待ち下さい", mZipIndex, mZipCount);
    setLoadingText(text);
    for (const char* name : { "tagLoadingMeterBG", "tagLoadingMeterCoverBG", "tagLoadingMeter" })
        if (Node* node = getChildByName(name))
            node->setVisible(true);
    // The index counts from 1 for the display, the list from 0. The name is copied into the
    // action, which runs after this function has returned.
    const std::string name = mZipNames[static_cast<std::size_t>(mZipIndex - 1)];
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, name] { dlResource(name); }), nullptr));
}

void ResServer::dlResource(const std::string& name)
{
    mProgressValue = 0;
    // The name becomes part of a file path and later a folder, so it is tested before either is
    // built; one refused name ends the whole update.
    if (!isSafeArchiveName(name)) {
        log("ResServer: archive name \"%s\" refused", name.c_str());
        errGetServerInfo();
        return;
    }
    // The old downloader can go here because dlResourceDo calls through a delayed action, not from
    // within that downloader's own success callback.
    mDownloader.reset();
    mDownloader = std::make_shared<Downloader>();

    WeakRef<ResServer> self(this);
    mDownloader->onTaskError
        = [self](const DownloadTask& task, int errorCode, int internalCode, const std::string& message) {
              if (ResServer* layer = self.get())
                  layer->onError(task, errorCode, internalCode, message);
          };
    mDownloader->onFileTaskSuccess = [self](const DownloadTask& task) {
        if (ResServer* layer = self.get())
            layer->onSuccess(task.requestURL, task.storagePath, task.identifier);
    };
    mDownloader->onTaskProgress = [self](const DownloadTask& task, int64_t, int64_t received, int64_t expected) {
        if (ResServer* layer = self.get())
            layer->onProgress(
                static_cast<double>(expected), static_cast<double>(received), task.requestURL, task.identifier);
    };
    // The address takes the encoded name, the file the plain one. "tmp_" and ".zip" keep the file
    // apart from the folder that unpack makes under the same name, and the identifier carries the
    // name to onSuccess.
    const std::string url
        = ServerConfig::resourceServer() + kApp + "/" + Common::getInstance()->urlEncode(name) + ".zip";
    mDownloader->createDownloadFileTask(url, resourceRoot() + "tmp_" + name + ".zip", name);
}

void ResServer::onProgress(double total, double received, const std::string&, const std::string&)
{
    // Without a size from the server there is no share to show.
    if (total <= 0)
        return;
    const double percent = received * 100 / total;
    // 512 of 2048 bytes give 25, so the bar scales to 0.25 and the text is "25%". The limits
    // matter when more arrives than was announced: the bar never passes its full length.
    mProgressValue = percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
    if (Node* meter = getChildByName("tagLoadingMeter"))
        meter->setScaleX(static_cast<float>(mProgressValue) / 100);
    char text[16];
    std::snprintf(text, sizeof text, "%i%%", mProgressValue);
    setProgressText(text);
}

void ResServer::onSuccess(const std::string&, const std::string& storagePath, const std::string& name)
{
    // Set full by hand, since without a size from the server onProgress never moved it.
    if (Node* meter = getChildByName("tagLoadingMeter"))
        meter->setScaleX(1.0f);
    setProgressText("");
    char text[256];
    std::snprintf(text, sizeof text, "データ処理中(%i/%i)…しばらくお待ち下さい", mZipIndex, mZipCount);
    setLoadingText(text);

    const Unpacked unpacked = unpack(storagePath, resourceRoot(), name);
    // Even a failed unpack may have replaced some tables.
    Common::getInstance()->dropTables();
    switch (unpacked) {
    case Unpacked::Unreadable:
        errGetServerInfo();
        return;
    case Unpacked::Failed:
        FileUtils::getInstance()->removeFile(storagePath);
        errGetServerInfo();
        return;
    case Unpacked::Installed:
        // Removed before the next step, so this archive's space is free again when the next one is
        // measured.
        FileUtils::getInstance()->removeFile(storagePath);
        dlResourceDo();
        return;
    }
}

// Entry names are taken relative to root, not to root + name. The size test comes before the first
// write, so an archive that is too large changes nothing; a later failure leaves the entries
// already written.
ResServer::Unpacked ResServer::unpack(const std::string& storagePath, const std::string& root, const std::string& name)
{
    // Opened from the file, so only the entry being written is in memory, a chunk at a time.
    std::unique_ptr<ZipFile> zip = ZipFile::createWithFile(storagePath);
    if (!zip) {
        log("ResServer: %s is not an archive", storagePath.c_str());
        return Unpacked::Unreadable;
    }
    if (!fitsOnDisk(*zip, root))
        return Unpacked::Failed;
    // A failure here is only logged: an entry that needs this folder makes makeFolders try again,
    // and that failure does end the unpacking.
    if (!exists(root + name) && ::mkdir((root + name).c_str(), 0775) != 0)
        std::perror((root + name).c_str());

    for (std::string entry = zip->getFirstFilename(); !entry.empty(); entry = zip->getNextFilename()) {
        if (!isSafeEntryName(entry)) {
            log("ResServer: entry \"%s\" skipped", entry.c_str());
            continue;
        }
        const std::string path = root + entry;
        if (!makeFolders(root, entry))
            return Unpacked::Failed;
        // A name ending in "/" is a folder, which makeFolders has just made; there is no file to
        // open.
        if (entry.back() == '/')
            continue;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            std::perror(entry.c_str());
            return Unpacked::Failed;
        }
        // Kept apart from the result of the stream so that the log can tell a full disk from a
        // damaged archive.
        bool written = true;
        // No entry grows past what it declared: fitsOnDisk counted those sizes.
        const bool read = zip->streamFileData(
            entry,
            [file, &written](const unsigned char* data, std::size_t size) {
                written = std::fwrite(data, 1, size, file) == size;
                return written;
            },
            zip->getUncompressedSize(entry));
        // fclose writes out what is still buffered, so a full disk may show only here; its result
        // counts like that of a write.
        const bool closed = std::fclose(file) == 0;
        if (!read || !written || !closed) {
            if (!read)
                log("ResServer: entry \"%s\" cannot be read", entry.c_str());
            else
                std::perror(entry.c_str());
            // A half-written file must not stay behind under the name of a complete one.
            std::remove(path.c_str());
            return Unpacked::Failed;
        }
    }
    return Unpacked::Installed;
}

// Needs root to exist, as statvfs fails otherwise and the archive is then refused. The archive
// itself already lies on the disk, so the free space is what remains beside it.
bool ResServer::fitsOnDisk(ZipFile& zip, const std::string& root)
{
    struct statvfs disk;
    if (::statvfs(root.c_str(), &disk) != 0) {
        std::perror(root.c_str());
        return false;
    }
    // f_bavail counts the blocks open to ordinary processes; long double keeps the product and the
    // sum from overflowing an integer.
    const long double free = static_cast<long double>(disk.f_bavail) * disk.f_frsize;
    long double total = 0;
    for (std::string entry = zip.getFirstFilename(); !entry.empty(); entry = zip.getNextFilename()) {
        // Leaves out just what unpack does not write as a file, so the total matches what will be
        // stored.
        if (entry.back() == '/' || !isSafeEntryName(entry))
            continue;
        const int64_t size = zip.getUncompressedSize(entry);
        if (size < 0 || size > kMaxEntryBytes) {
            log("ResServer: entry \"%s\" expands to %lld bytes, more than %lld", entry.c_str(),
                static_cast<long long>(size), static_cast<long long>(kMaxEntryBytes));
            return false;
        }
        total += size;
    }
    // With the 64 MiB reserve, an archive of 10 MiB needs 74 MiB free: 80 passes, 70 is refused.
    if (total + kDiskReserveBytes > free) {
        log("ResServer: the archive expands to %.0Lf bytes, more than the %.0Lf free beside a reserve of %lld", total,
            free, static_cast<long long>(kDiskReserveBytes));
        return false;
    }
    return true;
}

// Ends the chain: no further archive is requested, and "ResManageVersion" stays empty.
void ResServer::onError(const DownloadTask& task, int errorCode, int internalCode, const std::string& message)
{
    log("ResServer: download of %s failed (%d, %d) %s", task.requestURL.c_str(), errorCode, internalCode,
        message.c_str());
    errGetServerInfo();
}

void ResServer::setLoadingText(const std::string& text)
{
    if (auto* label = getChildByName<Label*>("tagLoadingText"))
        label->setString(text);
}

void ResServer::setProgressText(const std::string& text)
{
    if (auto* label = getChildByName<Label*>("tagLoadingProgressText"))
        label->setString(text);
}

bool ResServer::isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    // The cast is needed because isalpha is undefined for a negative char, which bytes of UTF-8
    // names can be.
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return false;
    std::size_t start = 0;
    // Checks whole components, so "a/../b" is refused at its second one while "a..b/c" passes. The
    // last component has no "/" after it and ends at the size, which moves start past the end and
    // stops the loop.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return false;
        start = slash + 1;
    }
    return true;
}

// The name has to be a single path component; dots inside it, as in "a..b", are allowed.
bool ResServer::isSafeArchiveName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}
