/*
 * Reads zip archives through libzip, opened from a copied memory block or from a path. Both
 * factories return null on failure, so a constructed object holds an open archive until its
 * destructor discards it. Names are enumerated with a cursor kept in the object, so one
 * enumeration runs at a time. Contents are looked up by name, and getFileData is a collecting sink
 * on top of streamFileData.
 */
#include "engine/network/ZipFile.h"

#include "engine/base/Log.h"

#include <zip.h>

#include <cstdint>

namespace engine {

ZipFile::ZipFile(zip_t* archive, std::vector<unsigned char> buffer)
    : mBuffer(std::move(buffer)), mArchive(archive) {}

ZipFile::~ZipFile()
{
    // This runs before the members are destroyed, so mBuffer still backs the archive while libzip
    // closes it.
    if (mArchive)
        zip_discard(mArchive); // read-only: nothing to write back
}

std::unique_ptr<ZipFile> ZipFile::createWithBuffer(const void* data, std::size_t size)
{
    if (!data || size == 0) {
        log("ZipFile: empty buffer");
        return nullptr;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> buffer(bytes, bytes + size);

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes: the vector keeps owning them and must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(buffer.data(), buffer.size(), 0, &error);
    if (!source) {
        log("ZipFile: %s", zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    // On success the archive takes over the source, so only the failure path frees it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // On failure the source still belongs to us.
        log("ZipFile: not a readable archive: %s", zip_error_strerror(&error));
        zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    // The vector's storage does not move when the vector itself is moved.
    return std::unique_ptr<ZipFile>(new ZipFile(archive, std::move(buffer)));
}

std::unique_ptr<ZipFile> ZipFile::createWithFile(const std::string& path)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        // zip_open reports a bare code, which needs a zip_error_t around it to become text.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        log("ZipFile: can't open %s: %s", path.c_str(), zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    return std::unique_ptr<ZipFile>(new ZipFile(archive, {}));
}

std::size_t ZipFile::getEntryCount() const
{
    zip_int64_t count = zip_get_num_entries(mArchive, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::string ZipFile::getFirstFilename()
{
    mCursor = 0;
    return getNextFilename();
}

std::string ZipFile::getNextFilename()
{
    while (mCursor < static_cast<long long>(getEntryCount())) {
        // The cursor advances before the name is tested, so a nameless entry is skipped and cannot
        // stall the loop. An empty name can't be returned, since callers read it as the end.
        const char* name = zip_get_name(mArchive, static_cast<zip_uint64_t>(mCursor++), 0);
        if (name && *name)
            return name;
    }
    return "";
}

bool ZipFile::getFileData(const std::string& name, std::vector<unsigned char>& data) const
{
    data.clear();
    const bool ok = streamFileData(name, [&data](const unsigned char* chunk, std::size_t size) {
        data.insert(data.end(), chunk, chunk + size);
        return true;
    });
    if (!ok)
        data.clear();
    return ok;
}

int64_t ZipFile::getUncompressedSize(const std::string& name) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(mArchive, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    // A declared size above INT64_MAX is capped, which keeps it from turning negative and looking
    // like the -1 for a missing size.
    return stat.size > static_cast<zip_uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(stat.size);
}

bool ZipFile::streamFileData(const std::string& name, const Sink& sink, int64_t maxBytes) const
{
    zip_int64_t index = zip_name_locate(mArchive, name.c_str(), 0);
    if (index < 0)
        return false;
    zip_file_t* file = zip_fopen_index(mArchive, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("ZipFile: can't open entry %s: %s", name.c_str(), zip_strerror(mArchive));
        return false;
    }
    unsigned char chunk[16384];
    bool ok = true;
    int64_t total = 0;
    // A bad CRC is only reported by the read after the last byte, so read until 0.
    while (true) {
        zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            log("ZipFile: entry %s is damaged: %s", name.c_str(), zip_file_strerror(file));
            ok = false;
            break;
        }
        total += got;
        // Checked before the sink runs, so the chunk that crosses the bound is not delivered. With
        // maxBytes 20000 and full reads, the first 16384 bytes go out, and the second chunk makes
        // 32768 and ends the loop.
        if (maxBytes >= 0 && total > maxBytes) {
            log("ZipFile: entry %s expands to more than %lld bytes", name.c_str(), static_cast<long long>(maxBytes));
            ok = false;
            break;
        }
        if (!sink(chunk, static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    return ok;
}

} // namespace engine
