#pragma once

// Hand-made zip archives that a well-behaved writer would never produce: entries that expand
// far beyond their size on disk, or declare sizes they do not hold. Written piece by piece, so
// neither the test nor the file needs the expanded size in memory or on disk.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class HostileZip {
public:
    explicit HostileZip(const std::string& path)
        : mOut(path, std::ios::binary | std::ios::trunc)
    {
        if (!mOut)
            throw std::runtime_error("cannot write " + path);
    }

    // One deflated entry of `expanded` zero bytes (a whole number of MiB) that declares
    // `declared` expanded bytes: its true size when declared is negative. About 1 KiB per MiB.
    void addZeros(const std::string& name, int64_t expanded, int64_t declared = -1)
    {
        const std::size_t chunkSize = 1 << 20;
        const std::vector<Bytef> zeros(chunkSize, 0);
        z_stream stream {};
        if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
        // After a full flush the compressor starts afresh, so every MiB of zeros compresses to
        // the same bytes: deflate one and repeat it.
        std::vector<Bytef> block = deflateSome(stream, zeros, Z_FULL_FLUSH);
        std::vector<Bytef> tail = deflateSome(stream, {}, Z_FINISH);
        deflateEnd(&stream);

        const int64_t chunks = expanded / static_cast<int64_t>(chunkSize);
        const uLong chunkCrc = crc32(crc32(0L, Z_NULL, 0), zeros.data(), static_cast<uInt>(chunkSize));
        uLong crc = crc32(0L, Z_NULL, 0);
        for (int64_t i = 0; i < chunks; ++i)
            crc = crc32_combine(crc, chunkCrc, static_cast<z_off_t>(chunkSize));
        const uint64_t compressed = static_cast<uint64_t>(chunks) * block.size() + tail.size();
        const uint64_t size = static_cast<uint64_t>(declared < 0 ? expanded : declared);

        const uint32_t offset = writeLocalHeader(name, static_cast<uint32_t>(crc), compressed, size);
        for (int64_t i = 0; i < chunks; ++i)
            mOut.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        mOut.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
        remember(name, static_cast<uint32_t>(crc), compressed, size, offset);
    }

    // An entry with no data at all that declares `declared` expanded bytes.
    void addEmptyDeclaring(const std::string& name, int64_t declared)
    {
        static const Bytef kEmptyDeflate[] = { 0x03, 0x00 };
        const uint32_t offset = writeLocalHeader(name, 0, sizeof kEmptyDeflate, static_cast<uint64_t>(declared));
        mOut.write(reinterpret_cast<const char*>(kEmptyDeflate), sizeof kEmptyDeflate);
        remember(name, 0, sizeof kEmptyDeflate, static_cast<uint64_t>(declared), offset);
    }

    // Writes the central directory; the archive is complete afterwards.
    void close()
    {
        const uint32_t start = position();
        for (const Entry& entry : mEntries) {
            put32(0x02014b50);
            put16(20);
            put16(20);
            common(entry.crc, entry.compressed, entry.size, entry.name);
            put16(0); // comment
            put16(0); // disk
            put16(0); // internal attributes
            put32(0); // external attributes
            put32(entry.offset);
            mOut << entry.name;
        }
        const uint32_t end = position();
        put32(0x06054b50);
        put16(0);
        put16(0);
        put16(static_cast<uint16_t>(mEntries.size()));
        put16(static_cast<uint16_t>(mEntries.size()));
        put32(end - start);
        put32(start);
        put16(0);
        mOut.close();
    }

private:
    struct Entry {
        std::string name;
        uint32_t crc;
        uint64_t compressed;
        uint64_t size;
        uint32_t offset;
    };

    static std::vector<Bytef> deflateSome(z_stream& stream, const std::vector<Bytef>& input, int flush)
    {
        std::vector<Bytef> output(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        const int result = deflate(&stream, flush);
        if (result != Z_OK && result != Z_STREAM_END)
            throw std::runtime_error("deflate failed");
        output.resize(output.size() - stream.avail_out);
        return output;
    }

    uint32_t writeLocalHeader(const std::string& name, uint32_t crc, uint64_t compressed, uint64_t size)
    {
        const uint32_t offset = position();
        put32(0x04034b50);
        put16(20);
        common(crc, compressed, size, name);
        mOut << name;
        return offset;
    }

    // The fields that local and central headers share, from the flags to the extra length.
    void common(uint32_t crc, uint64_t compressed, uint64_t size, const std::string& name)
    {
        if (compressed > UINT32_MAX || size > UINT32_MAX)
            throw std::runtime_error("sizes above 4 GiB need zip64");
        put16(0); // flags
        put16(8); // deflate
        put16(0); // time
        put16(0x21); // 1980-01-01
        put32(crc);
        put32(static_cast<uint32_t>(compressed));
        put32(static_cast<uint32_t>(size));
        put16(static_cast<uint16_t>(name.size()));
        put16(0); // extra
    }

    void remember(const std::string& name, uint32_t crc, uint64_t compressed, uint64_t size, uint32_t offset)
    {
        mEntries.push_back({ name, crc, compressed, size, offset });
    }

    uint32_t position() { return static_cast<uint32_t>(mOut.tellp()); }
    void put16(uint16_t value)
    {
        const char bytes[] = { static_cast<char>(value & 0xff), static_cast<char>(value >> 8) };
        mOut.write(bytes, 2);
    }
    void put32(uint32_t value)
    {
        put16(static_cast<uint16_t>(value & 0xffff));
        put16(static_cast<uint16_t>(value >> 16));
    }

    std::ofstream mOut;
    std::vector<Entry> mEntries;
};

} // namespace testsupport
