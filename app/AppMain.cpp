#include "AppMain.h"

#include "CommandLine.h"
#include "ScriptRunner.h"

#include "AppDelegate.h"
#include "AppEntry.h"
#include "DatabaseKey.h"
#include "StoreHandler_android.h"
#include "Town/Common/NativeUtility.h"
#include "WXSqlite.h"
#include "host/HostRuntime.h"
#include "host/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/network/CurlLibrary.h"
#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FontLibrary.h"
#include "engine/platform/HeadlessFrameSource.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/PreloadedPictures.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/RealTimeFrameSource.h"
#include "engine/render/ScreenshotAtStop.h"
#include "engine/render/WindowFrontEnd.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <system_error>

#ifndef BRIGHTMOOR_DEFAULT_PACKAGE_DIR
#error "BRIGHTMOOR_DEFAULT_PACKAGE_DIR must name the build's package folder"
#endif

namespace fs = std::filesystem;

namespace {

// The pictures a start asked for up to the home screen, one absolute path a line: the next start
// decodes them ahead.
constexpr const char* kStartPictures = "startup-pictures.txt";

std::vector<std::string> readStartPictures(const std::string& path)
{
    std::vector<std::string> paths;
    // A list larger than its cap of full-length paths is not ours: decode nothing ahead.
    constexpr std::uintmax_t kMostBytes = engine::PreloadedPictures::MAX_FILES * 4096;
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(path, error);
    if (error)
        return paths;
    if (bytes > kMostBytes) {
        engine::log("start: %s holds %ju bytes, more than a list of pictures; ignored", kStartPictures, bytes);
        return paths;
    }
    std::ifstream in(path);
    for (std::string line; paths.size() < engine::PreloadedPictures::MAX_FILES && std::getline(in, line);) {
        if (!line.empty() && line.front() == '/')
            paths.push_back(line);
    }
    return paths;
}

// Beside the file, then renamed over it: a start killed meanwhile leaves the old list or the new.
void writeStartPictures(const std::string& path, const std::vector<std::string>& paths)
{
    std::string text;
    for (const auto& picture : paths)
        text += picture + "\n";
    const std::string temp = path + ".tmp";
    std::error_code error;
    if (engine::FileUtils::getInstance()->writeStringToFile(text, temp))
        fs::rename(temp, path, error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error)
        fs::remove(temp, error);
}

} // namespace

std::string AppMain::findPackageRoot()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path beside = exe.parent_path() / "package" / "assets";
        if (fs::is_directory(beside, error))
            return beside.string() + "/";
    }
    return std::string(BRIGHTMOOR_DEFAULT_PACKAGE_DIR) + "/assets/";
}

std::string AppMain::describeScene(const engine::Scene* scene)
{
    if (!scene)
        return "";
    if (!scene->getName().empty())
        return scene->getName();
    // Child 0 is the camera; the root layer comes next.
    const auto& children = scene->getChildren();
    if (children.size() > 1)
        return engine::demangledClassName(children[1]);
    return engine::demangledClassName(scene);
}

int AppMain::run(const CommandLine& commandLine)
{
    auto* files = engine::FileUtils::getInstance();
    files->setPackageRoot(findPackageRoot());

    const std::string wanted
        = commandLine.getWritable().empty() ? CommandLine::defaultWritable() : commandLine.getWritable();
    if (wanted.empty()) {
        std::fprintf(stderr,
            "brightmoor: no folder for saved state: HOME is not set and the account has no home "
            "folder; pass --writable DIR\n");
        return 1;
    }
    // Made absolute here, so every file the program writes lies under this one folder.
    files->setWritablePath(wanted);
    const std::string writable = files->getWritablePath();
    if (!files->createDirectory(writable)) {
        std::fprintf(stderr, "brightmoor: cannot create the writable directory %s\n", writable.c_str());
        return 1;
    }

    // A broken file is logged by loadFile and leaves every key at its default.
    auto& configuration = engine::Configuration::getInstance();
    if (!commandLine.getConfig().empty())
        configuration.loadFile(commandLine.getConfig());
    else if (files->isFileExist(writable + "config.json"))
        configuration.loadFile(writable + "config.json");

    // The Java VM starts on its own thread while the databases are keyed: it is the longest step
    // of a start and needs nothing from them. Libraries are loaded before and after it, never
    // beside it: the dynamic loader's lock would hold up the VM's own lookups, which costs more
    // than the load. SDL and SDL2_image come first (the first screen's picture needs them),
    // SDL2_ttf and the network library once the host is up, before the first label and the
    // version request.
    std::string why;
    if (!engine::SdlLibrary::preload(&why)) {
        std::fprintf(stderr, "brightmoor: %s: %s\n", engine::SdlLibrary::kName, why.c_str());
        return 1;
    }
    engine::ImageCodec::preload();
    // The first screens' pictures are decoded beside the VM's start instead of one after another
    // while the screens are built.
    const std::vector<std::string> lastPictures = readStartPictures(writable + kStartPictures);
    engine::PreloadedPictures::getInstance().start(lastPictures, 2);
    struct StopPictures {
        ~StopPictures() { engine::PreloadedPictures::getInstance().stop(); }
    } stopPictures;
    struct Joined {
        std::thread thread;
        ~Joined()
        {
            if (thread.joinable())
                thread.join();
        }
    } javaVM { std::thread([] { host::JniHelper::getJavaVM(); }) }, network;

    // The databases are keyed before anything is saved: a pass phrase that cannot be kept would
    // key a save that no later start could open.
    WXSqlite::getInstance();
    const bool configured = !configuration.getString("db_pass_phrase", "").empty();
    switch (DatabaseKey::getStatus()) {
    case DatabaseKey::Status::Ready:
        break;
    case DatabaseKey::Status::Unwritable:
        std::fprintf(stderr, "brightmoor: cannot keep the database pass phrase in %spassphrase\n", writable.c_str());
        return 1;
    // Played on, the saved games would read as empty and every save would fail: a new player
    // with nothing kept. Stopped here, the files stay as they are until the pass phrase is back.
    case DatabaseKey::Status::Missing:
        std::fprintf(stderr,
            "brightmoor: the saved games in %s (data.sqlite, data2.sqlite, data3.sqlite, data4.sqlite) are locked "
            "by the pass phrase file %spassphrase, which is missing or empty; put it back to play on with them. "
            "Nothing was opened or changed.\n",
            writable.c_str(), writable.c_str());
        return 1;
    case DatabaseKey::Status::Refused:
        std::fprintf(stderr,
            "brightmoor: the saved games in %s (data.sqlite, data2.sqlite, data3.sqlite, data4.sqlite) do not open "
            "with %s; put back the pass phrase they were saved with. Nothing was changed.\n",
            writable.c_str(),
            configured ? "the configured \"db_pass_phrase\"" : ("the pass phrase file " + writable + "passphrase").c_str());
        return 1;
    }

    std::optional<std::vector<ScriptRunner::Step>> steps;
    if (!commandLine.getScript().empty()) {
        std::string why;
        steps = ScriptRunner::load(commandLine.getScript(), &why);
        if (!steps) {
            std::fprintf(stderr, "brightmoor: %s\n", why.c_str());
            return 2;
        }
    }

    engine::Director::getInstance()->setSceneChangedCallback(
        [writable, lastPictures, noted = false](engine::Scene* scene) mutable {
            const std::string name = describeScene(scene);
            std::printf("scene: %s\n", name.c_str());
            std::fflush(stdout);
            // The home screen ends a start: what it took to come here is the next start's list.
            if (name == "Main" && !noted) {
                noted = true;
                auto& pictures = engine::PreloadedPictures::getInstance();
                pictures.stop();
                const std::vector<std::string> asked = pictures.getAsked();
                if (asked != lastPictures)
                    writeStartPictures(writable + kStartPictures, asked);
            }
        });

    // The host activity first: the game's bridges call into it from the launch on.
    if (!host::HostRuntime::start(writable))
        engine::logTag("brightmoor", "no host activity; host calls do nothing");
    else if (StoreHandler_android::registerNatives())
        kesh::NativeUtility::registerNatives();
    network.thread = std::thread([] {
        engine::FontLibrary::preload();
        engine::CurlLibrary::get();
    });
    AppDelegate* app = brightmoorAppInit(host::JniHelper::getEnv());

    // A window only on a real display; CI and ssh sessions run headless.
    bool window = false;
    if (!commandLine.isHeadless()) {
        window = engine::render::WindowFrontEnd::isDisplayAvailable();
        if (!window)
            engine::logTag("brightmoor", "no display; running headless");
    }
    auto seconds = commandLine.getSeconds();
    std::unique_ptr<engine::FrameSource> frames;
    if (window) {
        engine::render::WindowFrontEnd::install(commandLine.getWindowScale().value_or(0.f));
        frames = std::make_unique<engine::render::RealTimeFrameSource>(seconds ? *seconds : -1.0);
    } else {
        frames = std::make_unique<engine::HeadlessFrameSource>(seconds ? *seconds : -1.0);
    }
    ScriptRunner* script = nullptr;
    if (steps) {
        // Without a window nobody can close the run, so it ends with the script.
        auto wrapped = std::make_unique<ScriptRunner>(std::move(frames), std::move(*steps), !window);
        script = wrapped.get();
        frames = std::move(wrapped);
    }
    engine::render::ScreenshotAtStop* screenshot = nullptr;
    if (!commandLine.getScreenshot().empty()) {
        auto wrapped = std::make_unique<engine::render::ScreenshotAtStop>(std::move(frames), commandLine.getScreenshot());
        screenshot = wrapped.get();
        frames = std::move(wrapped);
    }
    app->setFrameSource(std::move(frames));
    int status = app->run();
    engine::Director::getInstance()->purge();
    if (status == 0 && screenshot && screenshot->getResult() != true) {
        std::fprintf(stderr, "brightmoor: screenshot %s not written\n", commandLine.getScreenshot().c_str());
        status = 1;
    }
    if (status == 0 && script && script->getFailures() > 0) {
        std::fprintf(stderr, "brightmoor: %d script step(s) failed\n", script->getFailures());
        status = 1;
    }
    return status;
}
