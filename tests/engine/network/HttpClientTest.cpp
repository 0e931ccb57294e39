/*
 * Sends requests through the shared HttpClient to a local test server and checks the answers that
 * come back on the game thread. Requests take one of two routes, send() or sendImmediate(), and
 * many tests run both. A callback copies the response into an Answer while frames are pumped, and
 * the test then inspects that copy. The client is a singleton whose limits persist between
 * requests, so the fixture destroys it after each test.
 */
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "NetworkTestSupport.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A plain copy of what the callback saw, so a test can read it after the callback has returned.
// While arrived is false the other fields hold only their defaults.
struct Answer {
    bool arrived = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    bool onGameThread = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The next test's getInstance() then starts with a new client, free of limits or transfers
    // left by this one.
    void TearDown() override { HttpClient::destroyInstance(); }

    // Sends one request and collects its answer into *answer.
    HttpRequest* makeRequest(const std::string& url, HttpRequest::Type type, Answer* answer)
    {
        // The caller owns the reference made by new and must release() it after sending. The
        // callback writes through answer, so that object must stay alive until the callback has
        // run.
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        // The test's own thread runs the frames, so it is the game thread here.
        request->setResponseCallback([answer, gameThread = std::this_thread::get_id()](HttpClient*, HttpResponse* response) {
            answer->arrived = true;
            answer->onGameThread = std::this_thread::get_id() == gameThread;
            answer->succeed = response->isSucceed();
            answer->code = response->getResponseCode();
            // Copying by range keeps zero bytes in the body, which the echo test depends on.
            answer->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            answer->error = response->getErrorBuffer();
            answer->tag = response->getHttpRequest()->getTag();
        });
        return request;
    }

    // Runs one request from start to finish by either route. The callback points at the local
    // answer, so frames are pumped here before returning. The checks are EXPECT rather than ASSERT
    // because ASSERT can't be used in a function that returns a value.
    Answer fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                 const std::string& body = "", double timeout = 0, bool immediate = false)
    {
        Answer answer;
        HttpRequest* request = makeRequest(url, type, &answer);
        // An empty body leaves the request data unset, which is how the empty POST case is made.
        if (!body.empty())
            request->setRequestData(body.data(), body.size());
        request->setTimeout(timeout);
        if (immediate)
            HttpClient::getInstance()->sendImmediate(request);
        else
            HttpClient::getInstance()->send(request);
        // The caller's reference is dropped while the transfer is still under way. The request
        // must survive on the client's side, since the callback later reads the tag from it.
        request->release();
        // No frame has run since the send, so an answer here would mean the callback ran inside
        // the send call or on another thread.
        EXPECT_FALSE(answer.arrived) << "completions wait for a later frame";
        EXPECT_TRUE(networktest::runFramesUntil([&] { return answer.arrived; })) << url;
        EXPECT_TRUE(answer.onGameThread) << url;
        return answer;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(HttpClientTest, AnyStatusLineIsASuccessWithItsCode)
{
    std::ofstream(dir.file("hello.txt")) << "hello body";
    testsupport::TestServer server(dir.path());

    struct Case {
        std::string path;
        long code;
        std::string body;
    };
    // Success means that an HTTP answer arrived, whatever its status: 404 and 500 succeed here and
    // carry their body, although the Downloader tests treat both as errors. The 204 answer shows
    // that an empty body is no failure either.
    const std::vector<Case> cases = {
        {"/hello.txt", 200, "hello body"},
        {"/missing.txt", 404, "not found"},
        {"/status/500", 500, "status 500"},
        {"/status/204", 204, ""},
    };
    for (bool immediate : {false, true}) {
        for (const Case& c : cases) {
            Answer answer = fetch(server.url(c.path), HttpRequest::Type::GET, "", 0, immediate);
            EXPECT_TRUE(answer.succeed) << c.path;
            EXPECT_EQ(answer.code, c.code) << c.path;
            EXPECT_EQ(answer.body, c.body) << c.path;
        }
    }
}

TEST_F(HttpClientTest, RefusedDroppedAndTimedOutRequestsFail)
{
    testsupport::TempDir root;
    testsupport::TestServer server(root.path());
    struct Case {
        std::string url;
        double timeout;
    };
    // Only the slow case sets a timeout, and its 0.5 s runs out well before the 5 s answer. The
    // last entry is a local file address, which must fail like the others and hand over no
    // content.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(networktest::closedPort()) + "/", 0},
        {server.url("/drop"), 0},
        {server.url("/truncated?bytes=4000"), 0},
        {server.url("/slow?seconds=5"), 0.5},
        {"file:///etc/passwd", 0},
    };
    for (bool immediate : {false, true}) {
        for (const Case& c : cases) {
            Answer answer = fetch(c.url, HttpRequest::Type::GET, "", c.timeout, immediate);
            EXPECT_FALSE(answer.succeed) << c.url;
            EXPECT_FALSE(answer.error.empty()) << c.url;
            // Only the truncated answer may hold body bytes, as some had arrived before the
            // connection ended.
            EXPECT_TRUE(answer.body.empty() || c.url.find("truncated") != std::string::npos) << c.url;
        }
    }
}

TEST_F(HttpClientTest, PostSendsItsBodyAndAnEmptyOne)
{
    testsupport::TempDir root;
    testsupport::TestServer server(root.path());
    // The explicit length of 8 keeps the zero byte and the x after it. Built from the literal
    // alone, the string would stop after 6 characters.
    Answer withBody = fetch(server.url("/echo"), HttpRequest::Type::POST, std::string("a=1&b=\0x", 8));
    EXPECT_TRUE(withBody.succeed);
    EXPECT_EQ(withBody.body, std::string("a=1&b=\0x", 8));

    // An empty POST must not wait for a body on standard input.
    Answer empty = fetch(server.url("/echo"), HttpRequest::Type::POST);
    EXPECT_TRUE(empty.succeed);
    EXPECT_EQ(empty.code, 200);
    EXPECT_EQ(empty.body, "");
}

TEST_F(HttpClientTest, HeadersAreSent)
{
    testsupport::TempDir root;
    testsupport::TestServer server(root.path());
    Answer answer;
    // Built by hand because fetch() has no parameter for headers.
    HttpRequest* request = makeRequest(server.url("/headers"), HttpRequest::Type::GET, &answer);
    request->setHeaders({"X-Player: 42"});
    HttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(networktest::runFramesUntil([&] { return answer.arrived; }));
    EXPECT_NE(answer.body.find("X-Player: 42"), std::string::npos) << answer.body;
}

TEST_F(HttpClientTest, QueuedCompletionsArriveInOrder)
{
    testsupport::TempDir root;
    testsupport::TestServer server(root.path());
    std::vector<std::string> order;
    // The slow request goes first, so the quick ones behind it would overtake it if queued
    // requests ran side by side. The dropped one must also keep its place, since a failure still
    // calls back.
    const std::vector<std::string> paths = {"/slow?seconds=0.3", "/status/404", "/drop", "/status/201",
                                            "/slow?seconds=0.1", "/status/200"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto* request = new HttpRequest();
        request->setUrl(server.url(paths[i]));
        request->setTag(std::to_string(i));
        request->setResponseCallback([&order](HttpClient*, HttpResponse* response) {
            order.push_back(response->getHttpRequest()->getTag());
        });
        HttpClient::getInstance()->send(request);
        request->release();
    }
    ASSERT_TRUE(networktest::runFramesUntil([&] { return order.size() == paths.size(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersAndDropsTheirCallbacks)
{
    testsupport::TempDir root;
    testsupport::TestServer server(root.path());
    int called = 0;
    // One transfer is started on each route, so the shutdown has to stop both the queued and the
    // immediate one.
    for (bool immediate : {false, true}) {
        auto* request = new HttpRequest();
        request->setUrl(server.url("/slow?seconds=30"));
        request->setResponseCallback([&called](HttpClient*, HttpResponse*) { ++called; });
        if (immediate)
            HttpClient::getInstance()->sendImmediate(request);
        else
            HttpClient::getInstance()->send(request);
        request->release();
    }
    // Returns once both transfers have stopped; it would take 30 s otherwise.
    HttpClient::destroyInstance();
    // Draining after the shutdown runs whatever completions are still queued. If one of them still
    // reached its callback, called would go up.
    engine::GameThreadQueue::getInstance().drain();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(engine::BackgroundTasks::getInstance().running(), 0u);

    // A new client serves again.
    Answer answer = fetch(server.url("/status/200"));
    EXPECT_TRUE(answer.succeed);
}

TEST_F(HttpClientTest, OversizedEndlessAndStalledAnswersFail)
{
    // A bound of 0 for the endless answer means it must be stopped by the client's default limit.
    const std::vector<networktest::BoundCase> cases = networktest::boundCases(dir.path(), 0);
    testsupport::TestServer server(dir.path());
    // Read before the loop changes it, because the cases without their own bound need this value
    // put back.
    const int64_t byDefault = HttpClient::getInstance()->getMaxResponseSize();
    EXPECT_GT(byDefault, 0) << "answers are bounded by default";
    for (bool immediate : { false, true }) {
        for (const networktest::BoundCase& c : cases) {
            // Both limits are set on every pass, since the client keeps them between requests.
            // Otherwise the 4000 byte bound of the first cases would also apply to the ones that
            // are meant to test the default.
            HttpClient::getInstance()->setMaxResponseSize(c.maxBytes > 0 ? c.maxBytes : byDefault);
            HttpClient::getInstance()->setLowSpeedLimit(100, c.lowSpeedSeconds > 0 ? c.lowSpeedSeconds : 30);
            Answer answer = fetch(server.url(c.path), HttpRequest::Type::GET, "", 0, immediate);
            EXPECT_EQ(answer.succeed, c.succeed) << c.path;
            if (c.succeed) {
                EXPECT_EQ(answer.body.size(), static_cast<std::size_t>(c.maxBytes)) << c.path;
            } else {
                EXPECT_FALSE(answer.error.empty()) << c.path;
                // The trickle case may keep the few bytes that came before it was given up, and
                // its whole body is 20 bytes. For the oversized answers the same limit shows that
                // no partial body gets through.
                EXPECT_LE(answer.body.size(), 20u) << c.path << ": nothing of an oversized body is handed on";
            }
        }
    }
}
