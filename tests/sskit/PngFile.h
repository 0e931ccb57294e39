/*
 * Builds a PNG file in memory and writes it out in one go. Pixel rows are wrapped in stored
 * deflate blocks inside a zlib stream, and a helper frames each chunk with its length and
 * checksum. The chunks must come in the order IHDR, IDAT, IEND. The result tells whether the
 * stream was still good after the write.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sskittest {

// Writes a w x h PNG of one RGBA colour: stored (uncompressed) deflate, so no zlib is needed.
inline bool writeSolidPng(const std::string& path, int w, int h, uint32_t rgba)
{
    // Bitwise CRC-32 as PNG uses it. The mask 0u - (crc & 1u) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is applied without a branch.
    auto crc32 = [](const std::vector<uint8_t>& bytes, std::size_t from) {
        uint32_t crc = 0xffffffffu;
        for (std::size_t i = from; i < bytes.size(); ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xffffffffu;
    };
    // PNG stores its numbers with the highest byte first, so 6 becomes 00 00 00 06.
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        put32(png, static_cast<uint32_t>(data.size()));
        // The checksum covers the type and the data but not the length, so it starts here, after
        // the length.
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(png, crc32(png, start));
    };

    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    chunk("IHDR", header);

    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x)
            put32(raw, rgba);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    // A stored block holds at most 65535 bytes. A 200 x 100 picture has 100 * (1 + 800) = 80100
    // raw bytes and is split into 65535 and 14565, with the final flag just on the second.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + len >= raw.size() ? 1 : 0);
        // The length goes low byte first, unlike the PNG fields, and is followed by its
        // complement: 100 is written as 64 00 9b ff.
        zlib.push_back(static_cast<uint8_t>(len));
        zlib.push_back(static_cast<uint8_t>(len >> 8));
        zlib.push_back(static_cast<uint8_t>(~len));
        zlib.push_back(static_cast<uint8_t>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + len));
    }
    // Adler-32 over the unpacked bytes, which closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(zlib, (b << 16) | a);
    chunk("IDAT", zlib);
    chunk("IEND", {});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

} // namespace sskittest
