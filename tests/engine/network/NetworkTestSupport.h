#pragma once

#include "engine/base/TaskQueue.h"

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

} // namespace networktest
