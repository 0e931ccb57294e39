#pragma once

// Writes small PNG files for tests, with stored (uncompressed) deflate blocks, so that
// pictures can be made without an image library.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testpng {

struct Rgba {
    uint8_t red = 200;
    uint8_t green = 100;
    uint8_t blue = 50;
    uint8_t alpha = 255;
};

inline uint32_t crc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline void putBig(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBig(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig(out, crc32(typed));
}

// A PNG of 8-bit samples: `rows` holds each row's filter byte and samples; `colourType` 2 is
// RGB, 6 RGBA; `transparent` (RGB only, three samples) becomes its tRNS colour.
inline bool writePngRows(const std::string& path, int width, int height, uint8_t colourType,
                         const std::vector<uint8_t>& raw, const std::vector<uint8_t>& transparent = {})
{
    std::vector<uint8_t> zlib{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const auto length = static_cast<uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
        zlib.push_back(at + length >= raw.size() ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
    }
    putBig(zlib, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBig(header, static_cast<uint32_t>(width));
    putBig(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(png, "IHDR", header);
    if (!transparent.empty()) {
        std::vector<uint8_t> key;
        for (uint8_t sample : transparent)
            key.insert(key.end(), {0, sample});
        putChunk(png, "tRNS", key);
    }
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// A width x height picture of one colour; false when the file could not be written.
inline bool writePng(const std::string& path, int width, int height, Rgba colour = {})
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x)
            raw.insert(raw.end(), {colour.red, colour.green, colour.blue, colour.alpha});
    }
    return writePngRows(path, width, height, 6, raw);
}

} // namespace testpng
