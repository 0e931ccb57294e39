#pragma once

// A program started by a test, its output collected as it comes; stopped when it goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // The environment of this process with `overrides` ("NAME=value") put in.
    static std::vector<std::string> environment(const std::vector<std::string>& overrides)
    {
        std::vector<std::string> out;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const std::string& override : overrides)
                replaced
                    = replaced || text.compare(0, override.find('=') + 1, override, 0, override.find('=') + 1) == 0;
            if (!replaced)
                out.push_back(text);
        }
        out.insert(out.end(), overrides.begin(), overrides.end());
        return out;
    }

    // Looks `name` up on PATH; empty when it is not there.
    static std::string findOnPath(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        for (std::size_t start = 0; start <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return "";
    }

    // Starts args[0] (a path); its stdout, and stderr too when `withErrors`, are collected.
    bool start(const std::vector<std::string>& args, const std::vector<std::string>& env, bool withErrors)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (withErrors)
            posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<std::string> argStore = args;
        std::vector<std::string> envStore = env;
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::string& arg : argStore)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string& entry : envStore)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int spawned = posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            mPid = 0;
            return false;
        }
        mFd = fds[0];
        return true;
    }

    // Runs a tool to its end; its stdout, or empty with `ok` false when it failed.
    static std::string runTool(const std::vector<std::string>& args, const std::vector<std::string>& env, bool* ok)
    {
        ChildProcess tool;
        *ok = false;
        if (!tool.start(args, env, false))
            return "";
        const int status = tool.waitForExit(10);
        *ok = status == 0;
        return tool.output();
    }

    // Reads what has come; true while the program may still write.
    bool pump(int timeoutMillis = 0)
    {
        if (mFd < 0)
            return false;
        pollfd reading { mFd, POLLIN, 0 };
        if (::poll(&reading, 1, timeoutMillis) <= 0)
            return true;
        char buffer[8192];
        const ssize_t count = ::read(mFd, buffer, sizeof buffer);
        if (count <= 0) {
            ::close(mFd);
            mFd = -1;
            return false;
        }
        mOutput.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    // Reads whatever is waiting in the pipe, without waiting for more.
    void drain()
    {
        while (mFd >= 0) {
            pollfd reading { mFd, POLLIN, 0 };
            if (::poll(&reading, 1, 0) <= 0 || !pump(0))
                return;
        }
    }

    // Waits until `fragment` shows in the output after position `from`; its position, or npos
    // when the time ran out or the program ended first.
    std::size_t waitFor(const std::string& fragment, double seconds, std::size_t from = 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const std::size_t at = mOutput.find(fragment, from);
            if (at != std::string::npos)
                return at;
            if (std::chrono::steady_clock::now() >= deadline || !pump(50))
                return mOutput.find(fragment, from);
        }
    }

    // The exit status once the program ends within `seconds`; -1 otherwise (it keeps running).
    int waitForExit(double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (mPid > 0) {
            pump(20);
            int status = 0;
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = 0;
                drain();
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
        }
        return -1;
    }

    // Asks the program to end, then ends it.
    void stop()
    {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            if (waitForExit(3) < 0 && mPid > 0) {
                ::kill(mPid, SIGKILL);
                int status = 0;
                while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) { }
                mPid = 0;
            }
        }
        if (mFd >= 0) {
            ::close(mFd);
            mFd = -1;
        }
    }

    pid_t pid() const { return mPid; }
    const std::string& output() const { return mOutput; }

private:
    pid_t mPid = 0;
    int mFd = -1;
    std::string mOutput;
};
