#pragma once

// The real program run on a folder with the commit interposer (support/KillAtCommit.c)
// preloaded: it is SIGKILLed just before or just after the n-th commit of saved state (an SQLite
// journal or super-journal unlinked, a rename onto UserDefault.xml) counted from the moment its
// script writes the arming screenshot. Then read back as the next start leaves the folder.
#include "support/SpawnPiped.h"

#include "DatabaseKey.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace commitkill {

// The screenshot name whose writing arms the count; a script puts it right before the action.
inline const char* armName()
{
    return "arm-commit-count.png";
}

// Every run draws from this seed: a battle's boards, drops and turns, and so the commits it
// makes before its result, come the same in every run of the same script on the same folder.
inline const char* seed()
{
    return "20261228";
}

struct Kill {
    long commit = 0; // 0: no kill
    bool after = false; // after the commit instead of before it
    std::string log; // where the counted commits are listed ("" for none)
};

struct Run {
    bool started = false;
    bool killed = false; // ended by SIGKILL
    int exitCode = -1; // when it ended by itself
    std::string output;
};

// The program headless on `dir` with `config` and `script`; the interposer is preloaded only
// when a kill or a log is asked for.
inline Run runProgram(
    const std::string& dir, const std::string& config, const std::string& script, const Kill& kill = {})
{
    Run run;
#if defined(BRIGHTMOOR_PROGRAM) && defined(BRIGHTMOOR_KILL_PRELOAD)
    std::vector<std::string> env;
    std::string sanitizer; // the tests' own ASAN_OPTIONS, when they have some
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0)
            sanitizer = text.substr(std::strlen("ASAN_OPTIONS="));
        else if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("BRIGHTMOOR_KILL_", 0) != 0
            && text.rfind("BRIGHTMOOR_COMMIT_LOG=", 0) != 0)
            env.push_back(text);
    }
    if (kill.commit > 0 || !kill.log.empty()) {
        env.push_back(std::string("LD_PRELOAD=") + BRIGHTMOOR_KILL_PRELOAD);
        // A sanitized build's runtime would refuse to come after the interposer. One variable
        // keeps the tests' own options too: of two, the first would hide the second.
        sanitizer += std::string(sanitizer.empty() ? "" : ":") + "verify_asan_link_order=0";
        env.push_back(std::string("BRIGHTMOOR_KILL_ARM=") + armName());
        env.push_back("BRIGHTMOOR_KILL_AT=" + std::to_string(kill.commit));
        env.push_back(std::string("BRIGHTMOOR_KILL_WHEN=") + (kill.after ? "after" : "before"));
        if (!kill.log.empty())
            env.push_back("BRIGHTMOOR_COMMIT_LOG=" + kill.log);
    }
    if (!sanitizer.empty())
        env.push_back("ASAN_OPTIONS=" + sanitizer);
    std::vector<char*> envp;
    for (std::string& text : env)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    int output = -1;
    const pid_t pid = testsupport::spawnPiped({ BRIGHTMOOR_PROGRAM, "--headless", "--writable", dir, "--config", config,
                                                  "--script", script, "--seed", seed() },
        envp.data(), output);
    if (pid < 0)
        return run;
    run.started = true;
    // A run that hangs is ended; the caller sees it neither killed by the interposer nor done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    char buffer[4096];
    for (;;) {
        pollfd reading { output, POLLIN, 0 };
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGTERM);
            break;
        }
        if (::poll(&reading, 1, 200) <= 0)
            continue;
        const ssize_t count = ::read(output, buffer, sizeof buffer);
        if (count > 0)
            run.output.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close(output);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
#else
    (void)dir;
    (void)config;
    (void)script;
    (void)kill;
#endif
    return run;
}

// The lines of a file, none when it is missing.
inline std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counted commits ("N kind path") without their numbers and folders ("journal data.sqlite-journal"),
// to compare the commits of runs on different folders.
inline std::vector<std::string> commitShapes(const std::vector<std::string>& lines)
{
    std::vector<std::string> shapes;
    for (const std::string& line : lines) {
        const std::size_t kind = line.find(' ');
        const std::size_t path = kind == std::string::npos ? kind : line.find(' ', kind + 1);
        if (path == std::string::npos) {
            shapes.push_back(line);
            continue;
        }
        shapes.push_back(
            line.substr(kind + 1, path - kind) + std::filesystem::path(line.substr(path + 1)).filename().string());
    }
    return shapes;
}

inline void copyFolder(const std::string& from, const std::string& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Points this process's settings store and databases at a folder the program wrote, to read
// or prepare it; the databases' key is the folder's own.
inline void openFolder(const std::string& dir, const std::string& config)
{
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir);
    engine::Configuration::getInstance().clear();
    engine::Configuration::getInstance().loadFile(config);
    engine::UserDefault::getInstance()->reload();
    WXSqlite::getInstance()->createDB();
}

// The tail of a program's output, for a failure message.
inline std::string tail(const std::string& output, std::size_t length = 3000)
{
    return output.substr(output.size() > length ? output.size() - length : 0);
}

} // namespace commitkill
