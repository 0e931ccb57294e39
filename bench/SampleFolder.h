#pragma once

// A writable folder for the game under TMPDIR (else /tmp), removed at the end, with folders of
// the build's sample resource tree linked into its "resource/".

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>

#if !defined(BRIGHTMOOR_BUILD_TREE) || !defined(BRIGHTMOOR_SOURCE_TREE)
#error "BRIGHTMOOR_BUILD_TREE and BRIGHTMOOR_SOURCE_TREE must name the build and its sources"
#endif

class SampleFolder {
public:
    // name: a word for the folder's name; linked: folders of the sample tree ("csv", "ui" ...).
    SampleFolder(const std::string& name, std::initializer_list<const char*> linked)
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-" + name + "-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir + "/");
        files->setPackageRoot((buildDir() / "package" / "assets").string() + "/");
        engine::UserDefault::getInstance()->reload();
        std::filesystem::create_directories(dir + "/resource");
        for (const char* folder : linked)
            std::filesystem::create_directory_symlink(
                buildDir() / "sample" / "tree" / folder, dir + "/resource/" + folder);
    }
    ~SampleFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    // The build tree the benchmark program lies in, found as the program finds its package: the
    // nearest folder above the executable with "package/assets", else the tree it was built in;
    // BRIGHTMOOR_PACKAGE_DIR wins. Never the working folder: a benchmark runs from anywhere.
    static std::filesystem::path buildDir()
    {
        const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
        if (package && *package)
            return std::filesystem::path(package).parent_path();
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error)
            for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
                if (std::filesystem::is_directory(dir / "package" / "assets", error))
                    return dir;
                if (dir == dir.parent_path())
                    break;
            }
        return BRIGHTMOOR_BUILD_TREE;
    }

    // The source tree the build was made from (its tools, the dev server); BRIGHTMOOR_SOURCE_DIR
    // wins.
    static std::filesystem::path sourceDir()
    {
        const char* source = std::getenv("BRIGHTMOOR_SOURCE_DIR");
        return source && *source ? std::filesystem::path(source) : std::filesystem::path(BRIGHTMOOR_SOURCE_TREE);
    }

    std::string dir;
};
