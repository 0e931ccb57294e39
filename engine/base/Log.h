#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// printf-style diagnostic line to stderr.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same under a tag ("main", "ActivityAccessor"): printed as "<tag>: <line>".
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Captures every log line while alive (tests); lines still go to stderr. Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines as printed, tag prefix included.
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    void clear();
};

} // namespace engine
