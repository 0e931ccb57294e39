#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class HttpRequest;

// The shared HTTP client (libcurl). `send` queues a request on one worker thread, served in
// order; `sendImmediate` runs it at once on a thread of its own. Either way the request's
// callback runs on the game thread in a later frame. Call from the game thread only.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Aborts transfers in flight, joins the workers; pending callbacks never run.
    // Also runs at exit.
    static void destroyInstance();

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Defaults for requests that set none, in seconds.
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const;
    // Answers above this many bytes fail as a whole (default 4 MiB); 0: no bound.
    void setMaxResponseSize(int64_t bytes);
    int64_t getMaxResponseSize() const;
    // A transfer slower than bytesPerSecond for `seconds` fails (default 100 bytes/s for 30 s).
    void setLowSpeedLimit(long bytesPerSecond, long seconds);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    struct State;
    std::shared_ptr<State> mState;
};

} // namespace engine
