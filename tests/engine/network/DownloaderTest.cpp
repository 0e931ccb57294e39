/*
 * Drives real downloads from a local test server and checks what reaches the game thread and what
 * is left on disk. Each test creates a Downloader, wires its callbacks to an Events record through
 * listen(), starts a task and then pumps simulated frames, because callbacks run only when the
 * game-thread queue is drained. The record is then compared with the target file and its ".tmp"
 * neighbour. The failure tests expect an error as the last event, while the release tests expect
 * silence from a Downloader that is gone.
 */
#include "engine/network/Downloader.h"
#include "NetworkTestSupport.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using engine::DownloadTask;
using engine::Downloader;

namespace {

// The defaults mean that nothing has arrived yet: -1 is a total no callback has reported, which
// differs from a reported total of 0.
struct Events {
    std::vector<std::string> kinds; // "progress", "success", "error", in order of arrival
    std::vector<int64_t> received;
    int64_t lastTotal = -1;
    int64_t deltaSum = 0;
    int errorCode = 0;
    int internalCode = 0;
    std::string identifier;
    int offGameThread = 0; // callbacks that ran on another thread than the test's own
    bool finished() const
    {
        // The empty check must come first, since back() on an empty vector is undefined. Only the
        // last event counts, so progress alone doesn't finish a task.
        return !kinds.empty() && (kinds.back() == "success" || kinds.back() == "error");
    }
};

// The callbacks keep a reference to events, so the record must outlive any callback the downloader
// can still make. Call this on the thread that will run the frames, because the caller's thread is
// taken as the game thread.
void listen(Downloader& downloader, Events& events)
{
    const std::thread::id gameThread = std::this_thread::get_id();
    auto note = [&events, gameThread](const char* kind) {
        events.kinds.push_back(kind);
        events.offGameThread += std::this_thread::get_id() != gameThread;
    };
    // Each callback holds its own copy of note, as the local one is gone when listen() returns.
    // The copies still write to the same events.
    downloader.onTaskProgress = [&events, note](const DownloadTask& task, int64_t delta, int64_t received, int64_t total) {
        note("progress");
        events.received.push_back(received);
        events.lastTotal = total;
        events.deltaSum += delta;
        events.identifier = task.identifier;
    };
    downloader.onFileTaskSuccess = [&events, note](const DownloadTask& task) {
        note("success");
        events.identifier = task.identifier;
    };
    downloader.onTaskError = [&events, note](const DownloadTask& task, int code, int internal, const std::string&) {
        note("error");
        events.errorCode = code;
        events.internalCode = internal;
        events.identifier = task.identifier;
    };
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DownloaderTest : public ::testing::Test {
protected:
    testsupport::TempDir served;
    testsupport::TempDir storage;
};

} // namespace

TEST_F(DownloaderTest, LargeFileArrivesWithProgressToTheEnd)
{
    // The size is 3145745 bytes, so the last piece is odd-sized whatever power-of-two buffer is
    // used. The byte pattern repeats only every 251 bytes (0, 131, 11, ...), so a lost, doubled or
    // shifted block shows in the final comparison.
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 131) % 251);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the server can be asked for it.
    std::ofstream(served.file("set1.zip"), std::ios::binary) << content;
    testsupport::TestServer server(served.path());

    Downloader downloader;
    Events events;
    listen(downloader, events);
    const std::string target = storage.file("tmp_set1.zip");
    downloader.createDownloadFileTask(server.url("/set1.zip"), target, "set1");
    ASSERT_TRUE(networktest::runFramesUntil([&] { return events.finished(); }));

    ASSERT_EQ(events.kinds.back(), "success");
    EXPECT_EQ(events.identifier, "set1");
    ASSERT_GE(events.received.size(), 2u);
    EXPECT_EQ(events.received.back(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(events.lastTotal, static_cast<int64_t>(content.size()));
    // The deltas add up to the size only if the reports neither skip nor repeat bytes; the running
    // total alone would not show a wrong delta.
    EXPECT_EQ(events.deltaSum, static_cast<int64_t>(content.size()));
    for (std::size_t i = 1; i < events.received.size(); ++i)
        EXPECT_GE(events.received[i], events.received[i - 1]);
    EXPECT_EQ(readFile(target), content);
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    EXPECT_EQ(events.offGameThread, 0);
}

TEST_F(DownloaderTest, FailuresLeaveNoFile)
{
    testsupport::TestServer server(served.path());
    struct Case {
        std::string url;
        int code;
    };
    // An answer with a failing status is ERROR_HTTP. A connection that is refused, dropped or cut
    // short is ERROR_NETWORK, even if part of the body came through.
    const std::vector<Case> cases = {
        {server.url("/missing.zip"), DownloadTask::ERROR_HTTP},
        {server.url("/status/500"), DownloadTask::ERROR_HTTP},
        {server.url("/drop"), DownloadTask::ERROR_NETWORK},
        {server.url("/truncated?bytes=100000"), DownloadTask::ERROR_NETWORK},
        {"http://127.0.0.1:" + std::to_string(networktest::closedPort()) + "/a.zip", DownloadTask::ERROR_NETWORK},
    };
    for (const Case& c : cases) {
        const std::string target = storage.file("tmp_set.zip");
        // The target exists beforehand, so a download that wrote straight to it, or cleared it on
        // failure, would be noticed.
        std::ofstream(target) << "previous";
        Downloader downloader;
        Events events;
        listen(downloader, events);
        downloader.createDownloadFileTask(c.url, target, "set");
        ASSERT_TRUE(networktest::runFramesUntil([&] { return events.finished(); })) << c.url;
        EXPECT_EQ(events.kinds.back(), "error") << c.url;
        EXPECT_EQ(events.errorCode, c.code) << c.url;
        EXPECT_EQ(readFile(target), "previous") << "an error is not a file: " << c.url;
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp")) << c.url;
        EXPECT_EQ(events.offGameThread, 0) << c.url;
    }
}

TEST_F(DownloaderTest, UnwritableStorageIsAFileError)
{
    std::ofstream(served.file("a.zip")) << "zip";
    testsupport::TestServer server(served.path());
    Downloader downloader;
    Events events;
    listen(downloader, events);
    // The server can deliver this file; only the missing parent folders make the task fail, which
    // separates ERROR_FILE from the network errors.
    downloader.createDownloadFileTask(server.url("/a.zip"), storage.file("no/such/folder/a.zip"), "a");
    ASSERT_TRUE(networktest::runFramesUntil([&] { return events.finished(); }));
    EXPECT_EQ(events.kinds.back(), "error");
    EXPECT_EQ(events.errorCode, DownloadTask::ERROR_FILE);
}

TEST_F(DownloaderTest, ReleasedDownloaderNeverCallsBack)
{
    std::ofstream(served.file("a.zip")) << std::string(200000, 'a');
    testsupport::TestServer server(served.path());

    Events oldEvents;
    auto old = std::make_shared<Downloader>();
    listen(*old, oldEvents);
    old->createDownloadFileTask(server.url("/a.zip"), storage.file("first.zip"), "first");
    // Let it finish on its thread, so its callbacks wait in the game-thread queue.
    engine::BackgroundTasks::getInstance().waitIdle();
    // Without a waiting callback the test would prove nothing, since silence from the old
    // downloader would then be no surprise.
    ASSERT_GT(engine::GameThreadQueue::getInstance().pending(), 0u);

    // The game replaces the downloader before the next frame.
    Events newEvents;
    // Both downloaders are alive for a moment, so the new one can't take the old one's address. A
    // stale callback therefore can't be mistaken for one of the replacement's.
    auto replacement = std::make_shared<Downloader>();
    listen(*replacement, newEvents);
    old.reset();
    replacement->createDownloadFileTask(server.url("/a.zip"), storage.file("second.zip"), "second");
    ASSERT_TRUE(networktest::runFramesUntil([&] { return newEvents.finished(); }));

    EXPECT_TRUE(oldEvents.kinds.empty());
    EXPECT_EQ(newEvents.kinds.back(), "success");
    EXPECT_EQ(newEvents.identifier, "second");
}

TEST_F(DownloaderTest, ReleasingAbortsATransferInFlight)
{
    testsupport::TestServer server(served.path());
    Events events;
    {
        Downloader downloader;
        listen(downloader, events);
        downloader.createDownloadFileTask(server.url("/slow?seconds=30"), storage.file("slow.zip"), "slow");
    } // would block for 30 s without the abort
    // The condition is never true, so exactly two frames run. They give any callback left in the
    // queue its chance to show up.
    networktest::runFramesUntil([] { return false; }, 2);
    EXPECT_TRUE(events.kinds.empty());
    EXPECT_FALSE(std::filesystem::exists(storage.file("slow.zip")));
    EXPECT_FALSE(std::filesystem::exists(storage.file("slow.zip.tmp")));
}

TEST_F(DownloaderTest, OversizedEndlessAndStalledTransfersFailAndLeaveNoFile)
{
    // This call also writes the 4000 and 4001 byte files into the served folder. The endless
    // answer gets a bound of 1 MiB, so little has to be transferred before it is refused.
    const std::vector<networktest::BoundCase> cases = networktest::boundCases(served.path(), 1024 * 1024);
    testsupport::TestServer server(served.path());
    for (const networktest::BoundCase& c : cases) {
        const std::string target = storage.file("tmp_set.zip");
        Downloader downloader;
        if (c.maxBytes > 0)
            downloader.setMaxFileSize(c.maxBytes);
        // Only the trickle case sets this. One byte every 0.3 s is about 3 bytes a second, far
        // below 100, so it is given up after about 1 s, while its 20 bytes would take about 6 s.
        if (c.lowSpeedSeconds > 0)
            downloader.setLowSpeedLimit(100, c.lowSpeedSeconds);
        Events events;
        listen(downloader, events);
        downloader.createDownloadFileTask(server.url(c.path), target, "set");
        ASSERT_TRUE(networktest::runFramesUntil([&] { return events.finished(); })) << c.path;
        if (c.succeed) {
            EXPECT_EQ(events.kinds.back(), "success") << c.path;
            // The bound is inclusive: 4000 bytes pass a bound of 4000, and 4001 do not.
            EXPECT_EQ(readFile(target).size(), static_cast<std::size_t>(c.maxBytes)) << c.path;
        } else {
            EXPECT_EQ(events.kinds.back(), "error") << c.path;
            EXPECT_EQ(events.errorCode, DownloadTask::ERROR_NETWORK) << c.path;
            EXPECT_FALSE(std::filesystem::exists(target)) << c.path;
        }
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp")) << c.path;
        // All cases share one target. The file kept by the 4000 byte case would otherwise make the
        // next case's check for a missing file fail.
        std::filesystem::remove(target);
    }
}
