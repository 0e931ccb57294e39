/*
 * Performs HTTP requests on worker threads and brings their answers back to the game thread.
 * makeJob copies a request into a Job; send puts it in a queue served by one thread, started on
 * first use, while sendImmediate gives it a new thread. Both paths then go through perform, which
 * runs the transfer, and deliver, which posts a closure that builds the HttpResponse and calls the
 * callback. Every Job carries a reference to its request and an open background task, and both
 * must be given back once. Shutdown raises the flags, joins the threads and then clears the jobs
 * that never started.
 */
#include "engine/network/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/network/CurlLibrary.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"


#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// What a worker needs of a request, copied on the game thread: the request object itself
// (and its reference count) is only ever touched there.
struct Job {
    // Carries the reference taken in makeJob. deliver takes it over, or the client's destructor
    // releases it if the job never left the queue.
    HttpRequest* request = nullptr;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<char> data;
    std::vector<std::string> headers;
    double connectTimeout = 0;
    double totalTimeout = 0;
    CurlTransfer::Limits limits;
    // The open BackgroundTasks registration; the worker replaces it when the job leaves the queue.
    uint64_t taskId = 0;
};

// Plain result of a transfer, passed by value from the worker to the completion. A 404 has succeed
// true and code 404; code 0 means no status line arrived.
struct Outcome {
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
};

// Blocks the calling worker until the transfer ends, and reads only the copied job, never
// job.request.
Outcome perform(const Job& job, const std::atomic<bool>& abort)
{
    Outcome outcome;
    CurlTransfer transfer(job.url, job.connectTimeout, job.totalTimeout, &abort);
    CURL* curl = transfer.handle();
    if (const CurlLibrary* library = transfer.library()) {
        // An empty body must still be given: without it libcurl reads the body from stdin.
        static const char kEmpty[] = "";
        // libcurl keeps this pointer instead of copying the bytes, so job.data must stay unchanged
        // until transfer.perform() returns.
        const char* body = job.data.empty() ? kEmpty : job.data.data();
        switch (job.type) {
        case HttpRequest::Type::GET:
            break;
        case HttpRequest::Type::POST:
            library->easySetopt(curl, CURLOPT_POST, 1L);
            library->easySetopt(curl, CURLOPT_POSTFIELDS, body);
            // Given explicitly so that a body may contain zero bytes; otherwise libcurl would
            // measure it with strlen.
            library->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.data.size()));
            break;
        case HttpRequest::Type::PUT:
            // POSTFIELDS makes libcurl build a POST; CUSTOMREQUEST replaces only the method word,
            // so the body is sent in the same way as for POST.
            library->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            library->easySetopt(curl, CURLOPT_POSTFIELDS, body);
            library->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.data.size()));
            break;
        case HttpRequest::Type::DELETE:
            // Sends no body: request data set on a DELETE is ignored, as it is for GET.
            library->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        }
    }
    transfer.setHeaders(job.headers);
    transfer.setLimits(job.limits);
    // Always accepts the data; the size bound comes from setLimits.
    transfer.setWriter([&outcome](const char* data, std::size_t size) {
        outcome.body.insert(outcome.body.end(), data, data + size);
        return true;
    });
    outcome.succeed = transfer.perform() && transfer.responseCode() > 0;
    outcome.code = transfer.responseCode();
    // The transfer can complete without a status line and leave no error text, hence the fallback.
    if (!outcome.succeed)
        outcome.error = transfer.errorText().empty() ? "no status line" : transfer.errorText();
    if (transfer.isBodyTooLarge())
        outcome.body.clear(); // what arrived is a cut-off piece, of no use to anyone

    return outcome;
}

// Has no lock: it relies on getInstance and destroyInstance being called from the game thread.
HttpClient* gInstance = nullptr;

} // namespace

// Threads use this through a plain reference, so the destructor must join them all before mState
// is released.
struct HttpClient::State {
    // Guards queue and stopping, which the worker shares. The time-outs, limits and immediates are
    // used on the game thread alone and need no lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::thread worker;
    struct Immediate {
        std::thread thread;
        // Set by the thread as its last step; sendImmediate reads it to find threads it can join
        // without a real wait.
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Immediate> immediates;
    std::atomic<bool> abort{false};
    bool stopping = false;
    // Read by completions on the game thread: false once the client is destroyed.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    double connectTimeout = 10.0;
    // Bounds the whole transfer, not just the reading of the answer.
    double totalTimeout = 30.0;
    CurlTransfer::Limits limits{4 * 1024 * 1024, 100, 30};
};

namespace {

// Called on a worker thread. Takes over the job's reference and registration, and leaves
// everything that touches the client or the callback to the posted closure.
void deliver(HttpClient* client, std::shared_ptr<std::atomic<bool>> alive, Job job, Outcome outcome)
{
    HttpRequest* request = job.request;
    // The client's reference goes with the queued completion: released on the game thread after
    // it ran, or with the queue at exit when no frame delivered it.
    std::shared_ptr<HttpRequest> hold(request, [](HttpRequest* r) { r->release(); });
    GameThreadQueue::getInstance().post([client, alive, request, hold, outcome = std::move(outcome)]() mutable {
        // client may be dangling here, so it is used only after this check. Destruction happens on
        // the same thread and cannot slip in between the check and the start of the callback.
        if (alive->load()) {
            auto* response = new HttpResponse(request);
            response->setSucceed(outcome.succeed);
            response->setResponseCode(outcome.code);
            response->setResponseData(std::move(outcome.body));
            response->setErrorBuffer(outcome.error);
            if (request->getResponseCallback())
                request->getResponseCallback()(client, response);
            // Gives up the reference from creation; a callback that wants to keep the response
            // must retain it.
            response->release();
        }
    });
    // Comes after the post, so whoever sees the registration end finds the completion already
    // queued.
    BackgroundTasks::getInstance().end(job.taskId);
}

} // namespace

HttpClient* HttpClient::getInstance()
{
    if (!gInstance) {
        // Touch the queues first so they outlive the client's at-exit shutdown.
        GameThreadQueue::getInstance().pending();
        BackgroundTasks::getInstance().running();
        CurlTransfer::initGlobal();
        // Keeps the exit handler registered just once, even when the client is destroyed and
        // created again.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(&HttpClient::destroyInstance);
        }
        gInstance = new HttpClient();
    }
    return gInstance;
}

void HttpClient::destroyInstance()
{
    // Harmless when there is no client, as at exit after an earlier call. The next getInstance()
    // makes a new client with default settings.
    delete gInstance;
    gInstance = nullptr;
}

HttpClient::HttpClient() : mState(std::make_shared<State>()) {}

HttpClient::~HttpClient()
{
    State& state = *mState;
    // Silences completions already queued and those the aborted transfers still post.
    state.alive->store(false);
    state.abort.store(true);
    std::deque<Job> left;
    {
        // stopping must change under the mutex, or the worker could test it, miss the notification
        // and sleep forever. Swapping the queue out lets the leftovers be handled after the joins,
        // without the lock.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.stopping = true;
        left.swap(state.queue);
    }
    state.wake.notify_all();
    // Not joinable if send was never called.
    if (state.worker.joinable())
        state.worker.join();
    for (auto& immediate : state.immediates)
        immediate.thread.join();
    // These jobs never reached deliver, so their references and registrations are given back here.
    for (Job& job : left) {
        job.request->release();
        BackgroundTasks::getInstance().end(job.taskId);
    }
}

// These settings are read when a request is sent, so a change leaves queued and running requests
// alone.
void HttpClient::setTimeoutForConnect(double seconds) { mState->connectTimeout = seconds; }
double HttpClient::getTimeoutForConnect() const { return mState->connectTimeout; }
void HttpClient::setTimeoutForRead(double seconds) { mState->totalTimeout = seconds; }
double HttpClient::getTimeoutForRead() const { return mState->totalTimeout; }
void HttpClient::setMaxResponseSize(int64_t bytes) { mState->limits.maxBodyBytes = bytes; }
int64_t HttpClient::getMaxResponseSize() const { return mState->limits.maxBodyBytes; }

void HttpClient::setLowSpeedLimit(long bytesPerSecond, long seconds)
{
    mState->limits.lowSpeedBytesPerSecond = bytesPerSecond;
    mState->limits.lowSpeedSeconds = seconds;
}

// Copies everything the worker needs, so the caller may change the request after sending it. The
// retain here must be matched by one release.
static Job makeJob(HttpRequest* request, double connectDefault, double totalDefault, const CurlTransfer::Limits& limits)
{
    Job job;
    request->retain();
    job.request = request;
    job.url = request->getUrl();
    job.type = request->getRequestType();
    job.data = request->getRequestData();
    job.headers = request->getHeaders();
    // A value above 0 on the request wins: a total of 5 stays 5, while 0 takes the client's
    // default, 30 unless changed.
    job.connectTimeout = request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectDefault;
    job.totalTimeout = request->getTimeout() > 0 ? request->getTimeout() : totalDefault;
    job.limits = limits;
    return job;
}

void HttpClient::send(HttpRequest* request)
{
    if (!request)
        return;
    State& state = *mState;
    Job job = makeJob(request, state.connectTimeout, state.totalTimeout, state.limits);
    // Starts counting while the job is still queued: 31 seconds for the default total of 30.
    job.taskId = BackgroundTasks::getInstance().begin(job.totalTimeout + 1.0);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.queue.push_back(std::move(job));
        // True only for the first send. The new thread blocks on the mutex until this scope ends,
        // by which time the job is in the queue.
        if (!state.worker.joinable()) {
            state.worker = std::thread([this, &state] {
                std::unique_lock<std::mutex> lock(state.mutex);
                while (true) {
                    // The predicate covers spurious wake-ups and jobs pushed while the worker was
                    // busy and not waiting.
                    state.wake.wait(lock, [&state] { return state.stopping || !state.queue.empty(); });
                    // Tested before the queue is used, so no further job starts during shutdown.
                    if (state.stopping)
                        return;
                    Job next = std::move(state.queue.front());
                    state.queue.pop_front();
                    // Unlocked for the transfer; otherwise send would block the game thread until
                    // it finished.
                    lock.unlock();
                    // The wait in the queue is over: restart the headless loop's clock
                    // for this transfer before dropping the old registration.
                    uint64_t queuedId = next.taskId;
                    // Begun before the old one is ended, so the job is never unregistered. A job
                    // that waited 20 seconds behind another gets its full 31 again instead of the
                    // remaining 11.
                    next.taskId = BackgroundTasks::getInstance().begin(next.totalTimeout + 1.0);
                    BackgroundTasks::getInstance().end(queuedId);
                    Outcome outcome = perform(next, state.abort);
                    deliver(this, state.alive, std::move(next), std::move(outcome));
                    // wait() needs the lock held on entry.
                    lock.lock();
                }
            });
        }
    }
    state.wake.notify_one();
}

void HttpClient::sendImmediate(HttpRequest* request)
{
    if (!request)
        return;
    State& state = *mState;
    // Join the immediate threads that have finished, so the list stays short.
    for (auto it = state.immediates.begin(); it != state.immediates.end();) {
        // done is set after deliver returns, so this join is practically immediate.
        if (it->done->load()) {
            it->thread.join();
            it = state.immediates.erase(it);
        } else {
            ++it;
        }
    }
    Job job = makeJob(request, state.connectTimeout, state.totalTimeout, state.limits);
    job.taskId = BackgroundTasks::getInstance().begin(job.totalTimeout + 1.0);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // abort and alive are reached through state, which stays valid because the destructor joins
    // this thread.
    std::thread thread([this, &state, job = std::move(job), done]() mutable {
        Outcome outcome = perform(job, state.abort);
        deliver(this, state.alive, std::move(job), std::move(outcome));
        done->store(true);
    });
    // The list takes over the thread; a joinable std::thread destroyed at the end of this function
    // would terminate the program.
    state.immediates.push_back({std::move(thread), done});
}

} // namespace engine
