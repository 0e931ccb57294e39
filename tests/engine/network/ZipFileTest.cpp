/*
 * Builds archives with libzip or a test helper and reads them back through ZipFile, from memory
 * and from disk. The tests cover walking the entries, reading one whole, and streaming one in
 * chunks under a size bound. Damaged or unreadable input must give false or null and, where a log
 * capture is set up, a log line. One test joins the download path to the archive path, opening the
 * bytes a Downloader has just stored.
 */
#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/network/ZipFile.h"
#include "NetworkTestSupport.h"
#include "support/HostileZip.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using engine::ZipFile;

namespace {

// Writes an archive with the entries in the given order; "name/" entries are folders.
// Stored (uncompressed) when store is true, so a test can find and damage the bytes.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool store = false)
{
    // A failed ASSERT leaves only this function, not the calling test, which then goes on without
    // a complete archive.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            // libzip adds the trailing slash itself, so "csv/" is passed as "csv" and still stored
            // as "csv/".
            ASSERT_GE(zip_dir_add(archive, name.substr(0, name.size() - 1).c_str(), 0), 0);
            continue;
        }
        // The final 0 means libzip neither copies nor frees the buffer. The content must stay in
        // place until zip_close() reads it, which holds because entries outlives this call.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        if (store)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written only here, so a successful close is what makes the file ready to
    // read.
    ASSERT_EQ(zip_close(archive), 0);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string text(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

} // namespace

TEST(ZipFileTest, EntriesInTheArchivesOrder)
{
    testsupport::TempDir dir;
    const std::string big(100000, 'z');
    // The entries are deliberately not in alphabetical order, so a reader that sorted the names
    // would fail the comparison below.
    writeZip(dir.file("set.zip"), {{"csv/", ""}, {"csv/b.csv", "b,1\n"}, {"a.png", big}, {"../evil.txt", "x"}});

    std::string bytes = readFile(dir.file("set.zip"));
    std::unique_ptr<ZipFile> zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);
    bytes.assign(bytes.size(), '\0'); // the archive keeps its own copy

    std::vector<std::string> names;
    // getFirstFilename() starts the walk and an empty name ends it. Folder entries are listed
    // along with files.
    for (std::string name = zip->getFirstFilename(); !name.empty(); name = zip->getNextFilename())
        names.push_back(name);
    // Names are data as stored: "../evil.txt" is for the caller to refuse.
    EXPECT_EQ(names, (std::vector<std::string>{"csv/", "csv/b.csv", "a.png", "../evil.txt"}));
    EXPECT_EQ(zip->getEntryCount(), 4u);

    std::vector<unsigned char> data;
    ASSERT_TRUE(zip->getFileData("csv/b.csv", data));
    EXPECT_EQ(text(data), "b,1\n");
    ASSERT_TRUE(zip->getFileData("a.png", data));
    EXPECT_EQ(text(data), big);
    // data still holds the 100000 bytes of the previous entry, so the check after this shows that
    // a failed read clears the buffer.
    EXPECT_FALSE(zip->getFileData("missing", data));
    EXPECT_TRUE(data.empty());

    std::unique_ptr<ZipFile> fromFile = ZipFile::createWithFile(dir.file("set.zip"));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getFirstFilename(), "csv/");
}

TEST(ZipFileTest, DamagedEntryIsRefused)
{
    testsupport::TempDir dir;
    const std::string good = "good entry";
    // The marker can be found in the raw archive only because the entry is stored uncompressed. It
    // is 15 characters long, so offset 100 from its start falls among the q's and damages content,
    // not a header.
    const std::string marked = "MARKED-CONTENT-" + std::string(3000, 'q');
    writeZip(dir.file("set.zip"), {{"good.txt", good}, {"bad.txt", marked}}, true);

    std::string bytes = readFile(dir.file("set.zip"));
    std::size_t at = bytes.find("MARKED-CONTENT-");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 100] = 'X'; // same size, wrong checksum

    // Opening still succeeds, as the archive's directory is intact; the wrong checksum comes to
    // light only when the entry is read.
    std::unique_ptr<ZipFile> zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);
    std::vector<unsigned char> data;
    engine::LogCapture capture;
    EXPECT_FALSE(zip->getFileData("bad.txt", data));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(capture.contains("bad.txt"));
    // One bad entry must not spoil the archive object for the others.
    ASSERT_TRUE(zip->getFileData("good.txt", data));
    EXPECT_EQ(text(data), good);
}

TEST(ZipFileTest, NotAnArchiveGivesNull)
{
    testsupport::TempDir dir;
    writeZip(dir.file("set.zip"), {{"a.txt", "aaaa"}});
    std::string whole = readFile(dir.file("set.zip"));
    // A zip keeps its directory at the end, so the first half of a valid archive can't be opened
    // although its beginning looks right.
    const std::vector<std::string> inputs = {"", "plain text, not a zip", whole.substr(0, whole.size() / 2)};
    for (const std::string& input : inputs) {
        engine::LogCapture capture;
        EXPECT_EQ(ZipFile::createWithBuffer(input.data(), input.size()), nullptr) << input.size();
        EXPECT_TRUE(capture.contains("ZipFile")) << input.size();
    }
    EXPECT_EQ(ZipFile::createWithFile(dir.file("missing.zip")), nullptr);
}

TEST(ZipFileTest, DownloadedArchiveOpensFromMemory)
{
    testsupport::TempDir served;
    testsupport::TempDir storage;
    writeZip(served.file("set1.zip"), {{"sound/", ""}, {"sound/se.mp3", "RIFF...."}});
    testsupport::TestServer server(served.path());

    engine::Downloader downloader;
    std::string stored;
    bool failed = false;
    downloader.onFileTaskSuccess = [&stored](const engine::DownloadTask& task) { stored = task.storagePath; };
    downloader.onTaskError = [&failed](const engine::DownloadTask&, int, int, const std::string&) { failed = true; };
    downloader.createDownloadFileTask(server.url("/set1.zip"), storage.file("tmp_set1.zip"), "set1");
    // Waiting for either outcome ends the loop as soon as an error arrives, and the next check
    // then reports it.
    ASSERT_TRUE(networktest::runFramesUntil([&] { return failed || !stored.empty(); }));
    ASSERT_FALSE(failed);

    std::string bytes = readFile(stored);
    std::unique_ptr<ZipFile> zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);
    std::vector<unsigned char> data;
    ASSERT_TRUE(zip->getFileData("sound/se.mp3", data));
    EXPECT_EQ(text(data), "RIFF....");
}

TEST(ZipFileTest, StreamsAnEntryInChunksAndStopsAtTheBound)
{
    testsupport::TempDir dir;
    {
        testsupport::HostileZip zip(dir.file("bomb.zip"));
        zip.addZeros("honest.bin", 64 << 20);
        // The third argument is the size the archive declares: this entry claims 1000 bytes but
        // unpacks to 64 MiB, and the next one claims 0 and unpacks to 1 MiB.
        zip.addZeros("lying.bin", 64 << 20, 1000);
        zip.addZeros("empty.bin", 1 << 20, 0);
        zip.close();
    }
    std::unique_ptr<ZipFile> zip = ZipFile::createWithFile(dir.file("bomb.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->getUncompressedSize("honest.bin"), 64 << 20);
    EXPECT_EQ(zip->getUncompressedSize("lying.bin"), 1000) << "what the archive declares";
    EXPECT_EQ(zip->getUncompressedSize("missing"), -1);

    struct Case {
        const char* name;
        int64_t bound;
        bool whole;
    };
    // A bound of -1 means no limit. A bound equal to the real size passes, and one byte less
    // fails. The last two cases have a declared size that fits the bound exactly, so they fail
    // only if the bytes actually unpacked are counted.
    const Case cases[] = {
        { "honest.bin", -1, true },
        { "honest.bin", 64 << 20, true },
        { "honest.bin", (64 << 20) - 1, false },
        { "lying.bin", 1000, false },
        { "empty.bin", 0, false },
    };
    for (const Case& c : cases) {
        int64_t received = 0;
        std::size_t largestChunk = 0;
        bool zeros = true;
        engine::LogCapture capture;
        const bool ok = zip->streamFileData(
            c.name,
            [&](const unsigned char* data, std::size_t size) {
                received += static_cast<int64_t>(size);
                largestChunk = std::max(largestChunk, size);
                zeros = zeros && std::all_of(data, data + size, [](unsigned char b) { return b == 0; });
                return true;
            },
            c.bound);
        EXPECT_EQ(ok, c.whole) << c.name << " " << c.bound;
        EXPECT_TRUE(zeros);
        // With at most 16384 bytes a call, the 64 MiB entry takes at least 4096 calls, so it is
        // never handed over in one block.
        EXPECT_LE(largestChunk, 16384u);
        if (c.whole)
            EXPECT_EQ(received, 64 << 20) << c.name;
        else
            EXPECT_LE(received, c.bound) << c.name << ": nothing past the bound is handed on";
    }

    // A sink that says stop ends the read.
    int chunks = 0;
    // The sink returns true for the first two chunks and false for the third. The read must report
    // failure and make no fourth call.
    EXPECT_FALSE(
        zip->streamFileData("honest.bin", [&chunks](const unsigned char*, std::size_t) { return ++chunks < 3; }));
    EXPECT_EQ(chunks, 3);
}
