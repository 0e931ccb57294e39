#pragma once

#include <rapidjson/document.h>

#include <cstddef>

namespace engine {

// JSON from outside the program (server answers, configuration, data files): parsed without
// recursion and refused when it nests deeper than kMaxDepth, so no input can exhaust the
// stack.
class JsonReader {
public:
    // Arrays and objects inside one another; far more than any file or answer of ours needs.
    static constexpr int kMaxDepth = 128;

    // Fills document as rapidjson's own Parse would. Input nested too deep is logged and
    // gives kParseErrorTermination with document left null.
    static rapidjson::ParseResult parse(rapidjson::Document& document, const char* text, std::size_t size);
};

} // namespace engine
