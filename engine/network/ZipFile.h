#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace engine {

// Read-only zip archive (libzip), from a memory buffer or a file. Entry names are data
// straight from the archive: this class writes no files.
class ZipFile {
public:
    // Null (and a log line) when the data is not a readable archive. The buffer is copied.
    static std::unique_ptr<ZipFile> createWithBuffer(const void* data, std::size_t size);
    // Reads from the file as entries are read, so the archive need not fit in memory.
    static std::unique_ptr<ZipFile> createWithFile(const std::string& path);
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // Entry names in the archive's order; "" after the last one.
    std::string getFirstFilename();
    std::string getNextFilename();
    std::size_t getEntryCount() const;

    // The whole entry into data; false when it is missing or fails to read (bad CRC,
    // broken compressed data), with data left empty.
    bool getFileData(const std::string& name, std::vector<unsigned char>& data) const;
    // The entry's bytes in chunks of at most 16 KiB, as they are expanded. False when it is
    // missing, damaged, expands to more than maxBytes (negative: no bound) or sink returns
    // false; the chunks handed over until then stand.
    using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;
    bool streamFileData(const std::string& name, const Sink& sink, int64_t maxBytes = -1) const;
    // The expanded size the archive declares for an entry (data from the archive, so a
    // reader bounds what it really gets as well); -1 when it is missing.
    int64_t getUncompressedSize(const std::string& name) const;

private:
    ZipFile(zip_t* archive, std::vector<unsigned char> buffer);
    std::vector<unsigned char> mBuffer; // backs the archive when opened from memory
    zip_t* mArchive = nullptr;
    long long mCursor = 0;
};

} // namespace engine
