#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Downloader;
class ZipFile;
class HttpClient;
class HttpResponse;
struct DownloadTask;
} // namespace engine

// The resource updater over the start-up screen: asks for the terms agreement, asks the
// resource server for the current versions, downloads and unpacks a new resource set into
// <writable>/resource/ with a meter, judges the login bonus of this start, and hands over to
// ResManage::gotoNext once both the check and the agreement are settled.
//
// An update counts as installed only when every entry of every archive was written:
// "ResManageVersion" is emptied before the old tree goes and stored again only then, so a
// failure (the network-error popup) or a kill leaves no version, the next start downloads the
// whole set again and an offline one stops at the popup. Without an installed set, an answer
// that offers nothing to install is the popup as well.
class ResServer : public engine::Layer {
public:
    // The members of the version answer the game reads, each "" when missing or of another type.
    struct VersionAnswer {
        std::string version;
        std::string appver;
        std::string date;
        std::vector<std::string> resource;
    };

    static ResServer* create();
    ~ResServer() override;

    void onEnterTransitionDidFinish() override;
    bool init() override;
    // The file downloader's callbacks, run on the game thread.
    virtual void onError(const engine::DownloadTask& task, int errorCode, int internalCode, const std::string& message);
    virtual void onProgress(double total, double received, const std::string& url, const std::string& name);
    virtual void onSuccess(const std::string& url, const std::string& storagePath, const std::string& name);

    void showAgreement();
    void getServerInfo();
    void onGetServerInfoComplete(engine::HttpClient* client, engine::HttpResponse* response);
    void errGetServerInfo();
    void removeLocalResource();
    void dlResourceDo();
    void dlResource(const std::string& name);
    // Goes on when the check has finished and the terms are accepted; removes this layer.
    void gotoNext();

    // Without the characters " \t\v\r\n" at both ends.
    static std::string trim(const std::string& text);
    // Leading decimal integer (white space and a sign allowed before it); 0 when none.
    static int stoi(const std::string& text);

    // What a version answer leads to.
    enum class ServerInfo {
        Unreachable, // no answer or not 200: offline with a set, else the network-error popup
        Refused,     // an empty answer, or nothing to install without a set: the popup
        AppOutdated, // the app itself must be updated
        NewSet,      // a resource set to download
        Current,     // the installed set is current: on to the game
    };
    // Sets what the answer decides (the effect mode, the update flag, the login bonus of this
    // start) and reads the answer into `answer`.
    static ServerInfo takeServerInfo(engine::HttpResponse* response, const std::string& old, VersionAnswer& answer);

    // Reads the answer's members; text that is not a JSON object reads as all empty.
    static VersionAnswer parseVersionAnswer(const std::string& body);
    // Sets "LoginBonusJudged", "LoginBonusNum" and "LoginBonusDate" for the server's day, from the
    // keys of the last recorded claim when its start ended before they were written.
    static void judgeLoginBonus(int day);
    // Whether an archive entry may be written under the resource folder: relative, no ".."
    // component, no drive letter, no backslash.
    static bool isSafeEntryName(const std::string& name);
    // Whether an archive name from the answer may name a download (and a folder): not empty,
    // no path separator, not "." or "..".
    static bool isSafeArchiveName(const std::string& name);

    // An archive with an entry that expands past this is refused as a whole.
    static constexpr int64_t kMaxEntryBytes = 64LL * 1024 * 1024;
    // Disk space an archive must leave free when unpacked, for the databases and settings.
    static constexpr int64_t kDiskReserveBytes = 64LL * 1024 * 1024;

    enum class Unpacked { Installed, Unreadable, Failed };
    // Writes every entry of the archive at storagePath under root, making root + name first.
    static Unpacked unpack(const std::string& storagePath, const std::string& root, const std::string& name);

    bool isCheckFinished() const { return mCheckFinished; }
    int getZipIndex() const { return mZipIndex; }
    int getZipCount() const { return mZipCount; }
    int getProgressValue() const { return mProgressValue; }

protected:
    ResServer() = default;

private:
    // Whether every entry is within kMaxEntryBytes and all of them fit on root's disk.
    static bool fitsOnDisk(engine::ZipFile& zip, const std::string& root);
    void setLoadingText(const std::string& text);
    void setProgressText(const std::string& text);

    std::shared_ptr<engine::Downloader> mDownloader;
    bool mCheckFinished = false;
    int mZipCount = 0;
    int mZipIndex = 0;
    std::vector<std::string> mZipNames;
    int mProgressValue = 0;
};
