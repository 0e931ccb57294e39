// The real program over a folder whose saved games are there but whose pass phrase is not (or
// is another one): it refuses to start, says which folder and files, and leaves every file as
// it was, instead of playing on as a new player whose saves all fail. And over a folder whose
// list of pictures to decode ahead is not one: it starts as without it.
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

#ifdef BRIGHTMOOR_PROGRAM
// The status is the raw wait status from pclose, not an exit code, so it has to be read through
// WIFEXITED and WEXITSTATUS. It stays -1 when the pipe could not be opened, which the tests then
// see as a run that did not exit.
struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun runProgram(const std::string& dir)
{
    // Single quotes keep a path with spaces in one argument; neither path may hold a single quote
    // itself. popen passes on standard output only, so 2>&1 brings the error messages into the
    // same text.
    const std::string command
        = std::string("'") + BRIGHTMOOR_PROGRAM + "' --headless --seconds 1 --writable '" + dir + "' 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    // The int keeps EOF apart from a byte 0xFF. Reading to the end before pclose keeps the program
    // from blocking on a full pipe.
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        run.output += static_cast<char>(c);
    run.status = ::pclose(pipe);
    return run;
}

// Every file under dir with its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // Folders are skipped, so a new empty folder does not show up in the comparison.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        // An empty file still gets its entry, with an empty string as its bytes.
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), dir).generic_string()] = bytes.str();
    }
    return files;
}
#endif

struct KeyCase {
    const char* name;
    // Receives the path of the pass phrase file, not the phrase.
    std::function<void(const std::string& passphrase)> change;
    const char* says;
};

TEST(ProgramStart, SavedGamesWithoutTheirPassPhraseStopTheStartAndStayAsTheyWere)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    // The "empty" file holds a single newline rather than zero bytes, and must be reported just
    // like a missing one.
    const KeyCase cases[] = {
        { "missing", [](const std::string& path) { std::filesystem::remove(path); }, "missing or empty" },
        { "empty", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "\n"; },
            "missing or empty" },
        { "wrong", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "notthephrase\n"; },
            "do not open" },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the damage done in one does not reach the next.
        engine::testing::TempDir dir("brightmoor-lostkey");
        ASSERT_FALSE(dir.path().empty());
        // The first run fills the empty folder with a pass phrase and the four saves that the
        // second run is to find.
        const ProgramRun first = runProgram(dir.path());
        ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.output;
        // Names are appended without a separator, so the folder's path has to end in a slash.
        for (const char* name : { "passphrase", "data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite" })
            ASSERT_TRUE(std::filesystem::exists(dir.path() + name)) << name << "\n" << first.output;

        c.change(dir.path() + "passphrase");
        // Taken after the change, so that only what the second run does counts as a difference.
        const auto before = snapshot(dir.path());
        const ProgramRun second = runProgram(dir.path());
        EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1) << second.output;
        EXPECT_NE(second.output.find(c.says), std::string::npos) << second.output;
        EXPECT_NE(second.output.find("brightmoor: the saved games in " + dir.path()), std::string::npos)
            << second.output;
        EXPECT_NE(second.output.find("data.sqlite, data2.sqlite, data3.sqlite, data4.sqlite"), std::string::npos)
            << second.output;
        EXPECT_NE(second.output.find(dir.path() + "passphrase"), std::string::npos) << second.output;
        EXPECT_EQ(second.output.find("scene:"), std::string::npos) << "no screen came up:\n" << second.output;
        const auto after = snapshot(dir.path());
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            auto it = after.find(name);
            // Stops here because the next line reads through the iterator.
            ASSERT_NE(it, after.end()) << name << " is gone";
            // Compared inside EXPECT_TRUE so that a failure does not print the raw bytes of a
            // database.
            EXPECT_TRUE(it->second == bytes) << name << " was changed";
        }
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.count(name)) << name << " was made";
    }
#endif
}

TEST(ProgramStart, AListOfPicturesToDecodeAheadThatIsNotOneIsPassedOver)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    struct ListCase {
        const char* name;
        std::function<void(std::ofstream&, const std::string& dir)> write;
        const char* says; // "" when the list is read and its lines passed over one by one
    };
    const ListCase cases[] = {
        { "not pictures",
            [](std::ofstream& out, const std::string& dir) {
                // In order: a device that never ends, a folder, a file that is no picture, a
                // missing file, a relative path and an empty line. runProgram has no time limit,
                // so reading the device to its end would hang the test.
                out << "/dev/zero\n" << dir << "\n" << dir << "passphrase\n" << dir << "gone.png\nrelative.png\n\n";
            },
            "" },
        { "larger than any list", [](std::ofstream& out, const std::string&) { out << std::string(4 << 20, 'x'); },
            "more than a list of pictures; ignored" },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir dir("brightmoor-startlist");
        ASSERT_FALSE(dir.path().empty());
        const ProgramRun first = runProgram(dir.path());
        ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.output;
        {
            // The block closes the stream, which writes out its buffer before the program reads
            // the list.
            std::ofstream out(dir.path() + "startup-pictures.txt", std::ios::trunc);
            c.write(out, dir.path());
        }
        const ProgramRun second = runProgram(dir.path());
        EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.output;
        EXPECT_NE(second.output.find("scene:"), std::string::npos) << "no screen came up:\n" << second.output;
        // Looks at the first character: with no text to expect, the search is skipped, as it would
        // match any output.
        if (*c.says) {
            EXPECT_NE(second.output.find(c.says), std::string::npos) << second.output;
        }
    }
#endif
}

} // namespace
