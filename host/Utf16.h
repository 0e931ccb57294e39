#pragma once

#include <string>

namespace host {

// UTF-8 <-> UTF-16, the form Java strings cross JNI in without loss (JNI's own "UTF" calls use
// modified UTF-8, which splits 4-byte characters into surrogate halves).
class Utf16 {
public:
    // Malformed input becomes U+FFFD per bad sequence, never a crash.
    static std::u16string fromUtf8(const std::string& text);
    // Unpaired surrogates become U+FFFD.
    static std::string toUtf8(const std::u16string& text);
    static std::string toUtf8(const char16_t* text, std::size_t length);
};

} // namespace host
