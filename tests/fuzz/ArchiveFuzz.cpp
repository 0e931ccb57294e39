// A downloaded resource archive installed as the updater installs it (random and hostile zips
// into the temporary writable folder). Whatever the archive holds, nothing may be written
// outside the resource folder.
#include "FuzzSupport.h"

#include "ResServer.h"

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <regex>

namespace {

// The updater's download callbacks without its screen: the install is all that runs.
class InstallProbe : public ResServer {
public:
    InstallProbe() = default;
};

// Besides the resource folder only the program's own state may appear: the settings (the
// installed version) and, once the tables are read again, the databases, their pass phrase and
// its derived key.
bool isProgramState(const std::string& name)
{
    static const std::regex state(
        R"((resource|UserDefault\.xml(\.tmp|\.corrupt)?|data[0-9]*\.sqlite(-building)?(-journal)?|passphrase(\.key)?(\.tmp)?))");
    return std::regex_match(name, state);
}

void checkNothingOutsideTheResourceFolder()
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fuzzsupport::rootDir()))
        if (entry.path().filename() != "writable")
            fuzzsupport::fail(entry.path().string() + " written beside the writable folder");
    for (const auto& entry : fs::directory_iterator(fuzzsupport::writableDir()))
        if (!isProgramState(entry.path().filename().string()))
            fuzzsupport::fail(entry.path().string() + " written outside the resource folder");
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
