#pragma once

#include "engine/base/TaskQueue.h"

#include <arpa/inet.h>
#include <cstdint>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace networktest {

// Simulated frames: wait for background transfers, then run what they queued for the game
// thread. Stops when done() holds or after maxFrames.
inline bool runFramesUntil(const std::function<bool()>& done, int maxFrames = 50)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        engine::BackgroundTasks::getInstance().waitIdle();
        engine::GameThreadQueue::getInstance().drain();
    }
    return done();
}

// A loopback port with nobody listening on it: bound on port 0, then closed.
inline int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Bodies a bounded client must refuse, from tests/support/httpserver.py, and two at the edge
// of a bound of 4000 bytes: "/4000.bin" and "/4001.bin", written under root here.
struct BoundCase {
    std::string path;
    int64_t maxBytes; // 0: the client's default bound
    bool succeed;
    // Seconds below 100 bytes a second after which the test's client gives up; 0: its default.
    long lowSpeedSeconds = 0;
};
inline std::vector<BoundCase> boundCases(const std::string& root, int64_t endlessBound)
{
    std::ofstream(root + "/4000.bin") << std::string(4000, 'a');
    std::ofstream(root + "/4001.bin") << std::string(4001, 'a');
    return {
        { "/4000.bin", 4000, true },
        { "/4001.bin", 4000, false },
        // Refused on the declared size alone, before any of it is kept.
        { "/declared?bytes=1073741824", 0, false },
        { "/endless", endlessBound, false },
        // A stall: one byte every 0.3 s, given up by a limit of 100 bytes a second for 1 s.
        { "/trickle?bytes=20&interval=0.3", 0, false, 1 },
    };
}

} // namespace networktest
