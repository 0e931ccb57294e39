/*
 * Exercises FileUtils against real files in a temporary folder: path lookup, whole-file reads,
 * folder creation and removal, and property lists turned into values. The fixture points the
 * shared instance at a package folder and a writable folder and empties the search paths, so
 * lookups start from a known state. Tests then write files directly with the standard library and
 * check what FileUtils makes of them. The package root and search paths found at the start are put
 * back afterwards.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::FileUtils;

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    // Parent folders are made first because an output stream creates a file but not the folders
    // above it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything is replaced: TearDown restores it, and the test of the default
        // root examines this copy because the live value is already the temporary one.
        mSavedRoot = files->getPackageRoot();
        mSavedPaths = files->getSearchPaths();
        files->setPackageRoot(dir.file("package"));
        files->setWritablePath(dir.file("writable"));
        files->setSearchPaths({});
    }
    void TearDown() override
    {
        files->setPackageRoot(mSavedRoot);
        files->setSearchPaths(mSavedPaths);
    }

    testsupport::TempDir dir;
    FileUtils* files = FileUtils::getInstance();
    std::string mSavedRoot;
    std::vector<std::string> mSavedPaths;
};

} // namespace

TEST_F(FileUtilsTest, PathsEndInSlash)
{
    // The fixture passes both folders without a closing slash, so the slash seen here was added by
    // the setters.
    EXPECT_EQ(files->getWritablePath(), dir.file("writable") + "/");
    EXPECT_EQ(files->getPackageRoot(), dir.file("package") + "/");
}

TEST_F(FileUtilsTest, ARelativeWritablePathIsMadeAbsoluteAtOnce)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dir.file("cwd"));
    std::filesystem::current_path(dir.file("cwd"));
    files->setWritablePath("save/./slot");
    // Going back before reading the path is the point of the test: a path resolved only on reading
    // would now start from the old folder. It also keeps the process out of a folder about to be
    // deleted.
    std::filesystem::current_path(before);
    // The "." step is gone too: "save/./slot" has become "save/slot/".
    EXPECT_EQ(files->getWritablePath(), dir.file("cwd") + "/save/slot/");

    // Downloaded files under it are found as they are, not along the package's search paths.
    writeFile(files->getWritablePath() + "resource/tmp_a.zip", "zip");
    EXPECT_EQ(files->getStringFromFile(files->getWritablePath() + "resource/tmp_a.zip"), "zip");
}

TEST_F(FileUtilsTest, SearchPathsInOrderThenPackageRoot)
{
    const std::string root = dir.file("package/");
    const std::string absolute = dir.file("writable/resource/ui");
    // button.png exists in two places with different text, so the result tells which search path
    // won; the other two files exist in one place each.
    writeFile(root + "ui/button.png", "package ui");
    writeFile(absolute + "/button.png", "downloaded ui");
    writeFile(root + "only_root.png", "root");
    writeFile(root + "ui/only_package.png", "package ui only");

    // An absolute entry is searched as it stands, while "ui" is taken below the package root. The
    // root itself comes last without being listed, which is how only_root.png is found.
    files->setSearchPaths({absolute, "ui"});
    EXPECT_EQ(files->getSearchPaths()[0], absolute) << "entries are stored as given";

    EXPECT_EQ(files->fullPathForFilename("button.png"), absolute + "/button.png");
    EXPECT_EQ(files->fullPathForFilename("only_package.png"), root + "ui/only_package.png");
    EXPECT_EQ(files->fullPathForFilename("only_root.png"), root + "only_root.png");
    EXPECT_EQ(files->fullPathForFilename("nowhere.png"), "");
    EXPECT_EQ(files->getStringFromFile("button.png"), "downloaded ui");

    // With true the entry goes to the front, so the packaged button now wins over the downloaded
    // one.
    files->addSearchPath("ui", true);
    EXPECT_EQ(files->fullPathForFilename("button.png"), root + "ui/button.png");

    // Absolute names are used as they are.
    EXPECT_EQ(files->fullPathForFilename(root + "only_root.png"), root + "only_root.png");
    // A missing absolute name gives an empty string, just as a relative name found nowhere does.
    EXPECT_EQ(files->fullPathForFilename(root + "missing.png"), "");
}

TEST_F(FileUtilsTest, ExistenceOfFilesAndFolders)
{
    const std::string root = dir.file("package/");
    writeFile(root + "data/table.csv", "a,b\n");
    EXPECT_TRUE(files->isFileExist("data/table.csv"));
    // The two checks exclude each other: a folder is no file here, and a file is no folder below.
    EXPECT_FALSE(files->isFileExist("data"));
    EXPECT_TRUE(files->isDirectoryExist("data"));
    EXPECT_TRUE(files->isDirectoryExist(root + "data/"));
    EXPECT_FALSE(files->isDirectoryExist("data/table.csv"));
    EXPECT_FALSE(files->isFileExist("missing.csv"));
    EXPECT_EQ(files->getStringFromFile("missing.csv"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.csv").empty());
}

TEST_F(FileUtilsTest, FilesAreReadWholeByteForByte)
{
    // The pattern starts 0, 131, 11 and repeats every 251 bytes. That length shares no factor with
    // power-of-two buffer sizes, so a block of such a size that is lost, repeated or swapped would
    // show up as a difference.
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 131 % 251);
    // The binary case gives its length of 4 explicitly, since a string built from the bare literal
    // would stop at the leading zero byte.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "text", "a,b\n1,2\n" },
        { "binary", std::string("\0\xff\x01\0", 4) },
        { "large", large },
    };
    for (const auto& [name, content] : cases) {
        const std::string path = dir.file(std::string("package/") + name + ".bin");
        writeFile(path, content);
        const std::vector<unsigned char> data = files->getDataFromFile(path);
        EXPECT_EQ(std::string(data.begin(), data.end()), content) << name;
        EXPECT_EQ(files->getStringFromFile(path), content) << name;
    }
}

TEST_F(FileUtilsTest, CreateAndRemoveFolders)
{
    const std::string tree = files->getWritablePath() + "resource/a/b";
    // Neither "resource" nor "a" has been made yet, so one call has to create the whole chain.
    EXPECT_TRUE(files->createDirectory(tree));
    EXPECT_TRUE(files->createDirectory(tree)) << "an existing folder is fine";
    writeFile(tree + "/deep.txt", "x");
    writeFile(files->getWritablePath() + "resource/top.txt", "y");

    // A file where a folder is asked for is not a folder.
    EXPECT_FALSE(files->createDirectory(tree + "/deep.txt"));
    EXPECT_FALSE(files->removeDirectory(tree + "/deep.txt"));

    // The tree still holds files at two depths, so success means the removal went through all
    // levels; the closing slash must not matter.
    EXPECT_TRUE(files->removeDirectory(files->getWritablePath() + "resource/"));
    EXPECT_FALSE(files->isDirectoryExist(files->getWritablePath() + "resource"));

    const std::string file = files->getWritablePath() + "file.txt";
    ASSERT_TRUE(files->writeStringToFile("data", file));
    EXPECT_EQ(files->getStringFromFile(file), "data");
    EXPECT_TRUE(files->removeFile(file));
    // Removing a file that is already gone reports false, so the result tells whether something
    // was deleted.
    EXPECT_FALSE(files->removeFile(file));
}

TEST_F(FileUtilsTest, RemovingAFolderLeavesLinkedFoldersAlone)
{
    const std::string outside = dir.file("outside");
    writeFile(outside + "/keep.txt", "keep");
    const std::string tree = files->getWritablePath() + "resource";
    ASSERT_TRUE(files->createDirectory(tree));
    // A removal that followed the link would empty the outside folder; only the link itself may
    // go.
    std::filesystem::create_directory_symlink(outside, tree + "/link");

    EXPECT_TRUE(files->removeDirectory(tree));
    EXPECT_TRUE(std::filesystem::exists(outside + "/keep.txt"));
}

TEST_F(FileUtilsTest, PropertyListsIntoValues)
{
    // Covers the scalar types, both booleans, non-ASCII text and a dict inside an array inside a
    // dict.
    writeFile(dir.file("package/town/layout.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>広場</string>
  <key>count</key><integer>3</integer>
  <key>scale</key><real>1.5</real>
  <key>open</key><true/>
  <key>closed</key><false/>
  <key>items</key>
  <array>
    <dict><key>id</key><integer>7</integer></dict>
    <string>x</string>
  </array>
</dict>
</plist>)");
    engine::ValueMap map = files->getValueMapFromFile("town/layout.plist");
    EXPECT_EQ(map["name"].asString(), "広場");
    EXPECT_EQ(map["count"].asInt(), 3);
    EXPECT_DOUBLE_EQ(map["scale"].asDouble(), 1.5);
    EXPECT_TRUE(map["open"].asBool());
    EXPECT_FALSE(map["closed"].asBool());
    // The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(map["items"].asValueVector().size(), 2u);
    EXPECT_EQ(map["items"].asValueVector()[0].asValueMap().at("id").asInt(), 7);

    // A list without XML declaration or document type is accepted as well, here with an array at
    // the top.
    writeFile(dir.file("package/list.plist"),
              "<plist><array><integer>1</integer><string>two</string></array></plist>");
    engine::ValueVector list = files->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_TRUE(files->getValueMapFromFile("list.plist").empty()) << "an array is not a map";
}

TEST_F(FileUtilsTest, MissingOrBrokenPropertyListsAreEmptyAndLogged)
{
    writeFile(dir.file("package/broken.plist"), "<plist><dict><key>a</key><string>unclosed");
    for (const char* name : {"broken.plist", "missing.plist"}) {
        engine::LogCapture capture;
        // Both getters must cope with the same bad input; the capture is new for each name, so one
        // file's log lines cannot vouch for the other.
        EXPECT_TRUE(files->getValueMapFromFile(name).empty()) << name;
        EXPECT_TRUE(files->getValueVectorFromFile(name).empty()) << name;
        EXPECT_FALSE(capture.lines().empty()) << name;
    }
}

TEST_F(FileUtilsTest, DeeplyNestedPropertyListsAreRefused)
{
    // dict and array levels alternating, with one value at the bottom.
    auto nested = [](int levels) {
        // Even levels are dicts and odd ones arrays, so nested(3) opens dict, array, dict and
        // closes them in reverse. Strings are built in loops, so the helper itself uses no deep
        // recursion.
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += i % 2 ? "<array>" : "<dict><key>k</key>";
        text += "<integer>1</integer>";
        for (int i = levels - 1; i >= 0; --i)
            text += i % 2 ? "</array>" : "</dict>";
        return text;
    };
    // 100 levels stay under the limit of 128, which shows that ordinary nesting is still read; 200
    // and 400000 below are past it.
    const std::string shallow = "<plist>" + nested(100) + "</plist>";
    EXPECT_FALSE(files->getValueMapFromData(shallow.data(), shallow.size()).empty());
    // A recursive conversion runs out of stack long before this depth.
    for (int levels : {200, 400000}) {
        const std::string deep = "<plist>" + nested(levels) + "</plist>";
        engine::LogCapture capture;
        EXPECT_TRUE(files->getValueMapFromData(deep.data(), deep.size()).empty()) << levels;
        EXPECT_TRUE(capture.contains("property list nested deeper than 128 levels; refused")) << levels;
    }
    // The outer array makes the top level fit the vector getter, so the empty result comes from
    // the depth and not from a wrong type.
    writeFile(dir.file("package/deep.plist"), "<plist><array>" + nested(400000) + "</array></plist>");
    engine::LogCapture capture;
    EXPECT_TRUE(files->getValueVectorFromFile("deep.plist").empty());
    EXPECT_TRUE(capture.contains("nested deeper"));
}

TEST_F(FileUtilsTest, DefaultPackageRootIsTheBuiltPackage)
{
    // An environment variable that is set but empty counts as unset, and the default must then end
    // in the built package's assets folder.
    const char* env = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
    if (env && *env)
        EXPECT_EQ(mSavedRoot, std::string(env) + "/assets/");
    else
        EXPECT_TRUE(mSavedRoot.ends_with("/package/assets/")) << mSavedRoot;
}
