#include "engine/network/ZipFile.h"

#include "engine/base/Log.h"

#include <zip.h>

#include <fstream>
#include <iterator>

namespace engine {

ZipFile::ZipFile(zip_t* archive, std::vector<unsigned char> buffer)
    : mBuffer(std::move(buffer)), mArchive(archive) {}

ZipFile::~ZipFile()
{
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
    zip_source_t* source = zip_source_buffer_create(buffer.data(), buffer.size(), 0, &error);
    if (!source) {
        log("ZipFile: %s", zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("ZipFile: can't open %s", path.c_str());
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return createWithBuffer(data.data(), data.size());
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
        const char* name = zip_get_name(mArchive, static_cast<zip_uint64_t>(mCursor++), 0);
        if (name && *name)
            return name;
    }
    return "";
}

bool ZipFile::getFileData(const std::string& name, std::vector<unsigned char>& data) const
{
    data.clear();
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
        data.insert(data.end(), chunk, chunk + got);
    }
    zip_fclose(file);
    if (!ok)
        data.clear();
    return ok;
}

} // namespace engine
