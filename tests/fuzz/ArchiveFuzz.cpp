// A downloaded resource archive installed as the updater installs it (random and hostile zips
// into the temporary writable folder). Whatever the archive holds, nothing may be written
// outside the resource folder.
#include "FuzzSupport.h"

#include "ResServer.h"

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The updater's download callbacks without its screen: the install is all that runs.
class InstallProbe : public ResServer {
public:
    InstallProbe() = default;
};

// Besides the resource folder only the settings file (the installed version) may appear.
void checkNothingOutsideTheResourceFolder()
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fuzzsupport::rootDir())) {
        if (entry.path().filename() != "writable") {
            std::fprintf(stderr, "fuzz: %s written beside the writable folder\n", entry.path().c_str());
            std::abort();
        }
    }
    for (const auto& entry : fs::directory_iterator(fuzzsupport::writableDir())) {
        const std::string name = entry.path().filename().string();
        if (name != "resource" && name.rfind("UserDefault.xml", 0) != 0) {
            std::fprintf(stderr, "fuzz: %s written outside the resource folder\n", entry.path().c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* files = engine::FileUtils::getInstance();
    const std::string root = fuzzsupport::writableDir() + "resource/";
    files->removeDirectory(root);
    files->createDirectory(root);
    const std::string archive = root + "tmp_fuzz.zip";
    fuzzsupport::writeFile(archive, fuzzsupport::text(data, size));

    auto* probe = new InstallProbe();
    probe->onSuccess("http://127.0.0.1/brask_android/fuzz.zip", archive, "fuzz");
    probe->cleanup();
    probe->removeAllChildren();
    probe->release();
    engine::AutoreleasePool::getInstance().clear();

    checkNothingOutsideTheResourceFolder();
    return 0;
}
