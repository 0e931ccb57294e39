#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Runs tests/support/httpserver.py (or another script that prints "PORT <n>" first) on an
// ephemeral port of 127.0.0.1 for the lifetime of the object.
class TestServer {
public:
    // root: folder whose files are served. script: "" for httpserver.py of the source tree.
    explicit TestServer(const std::string& root = ".", const std::string& script = "",
                        std::vector<std::string> extraArgs = {})
    {
        std::string path = script.empty() ? sourceDir() + "/tests/support/httpserver.py" : script;
        std::vector<std::string> args = {"python3", path, "--port", "0", "--root", root};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        start(args);
    }
    ~TestServer() { stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return mPort; }
    // "http://127.0.0.1:<port>" + path (path starts with "/").
    std::string url(const std::string& path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

    void stop()
    {
        if (mPid <= 0)
            return;
        if (mStdin >= 0)
            ::close(mStdin); // the server exits at end of input
        mStdin = -1;
        ::kill(mPid, SIGTERM);
        int status = 0;
        while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
    }

    // A loopback port nobody listens on, for "no server at all": bound on port 0, then closed.
    static int closedPort()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            throw std::runtime_error("no socket for a closed port");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(fd);
        if (!ok)
            throw std::runtime_error("no closed port");
        return ntohs(address.sin_port);
    }

    // The repository root: $BRIGHTMOOR_SOURCE_DIR, else found from this header's own path.
    static std::string sourceDir()
    {
        const char* dir = std::getenv("BRIGHTMOOR_SOURCE_DIR");
        if (dir && *dir)
            return dir;
        std::string here = __FILE__;
        std::string::size_type cut = here.rfind("/tests/support/");
        return cut == std::string::npos ? "." : here.substr(0, cut);
    }

private:
    void start(const std::vector<std::string>& args)
    {
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            throw std::runtime_error("pipe failed");
        // Built before fork: the child of a threaded process must not allocate.
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        mPid = ::fork();
        if (mPid < 0)
            throw std::runtime_error("fork failed");
        if (mPid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        mStdin = in[1];

        // First line: "PORT <n>". Read byte by byte so nothing after it is consumed.
        std::string line;
        char c = 0;
        while (true) {
            ssize_t got = ::read(out[0], &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || c == '\n')
                break;
            line += c;
        }
        ::close(out[0]);
        if (line.rfind("PORT ", 0) != 0) {
            stop();
            throw std::runtime_error("test server did not start: '" + line + "'");
        }
        mPort = std::atoi(line.c_str() + 5);
    }

    pid_t mPid = -1;
    int mStdin = -1;
    int mPort = 0;
};

} // namespace testsupport
