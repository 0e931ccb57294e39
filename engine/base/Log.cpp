/*
 * Formats printf-style lines, writes them to stderr and, while a LogCapture is alive, keeps a copy
 * in one shared list. Both log functions end in emit. Captures hold no lines themselves, so nested
 * ones read and clear the same list; one mutex guards it and the depth.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex gLogMutex;
int gCaptureDepth = 0;
std::vector<std::string> gCaptured;

void emit(const char* tag, const char* format, va_list args)
{
    char stackBuffer[1024];
    va_list copy;
    // Formatting uses up a va_list, so the first pass reads a copy and leaves args for the second.
    va_copy(copy, args);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    std::string text;
    if (length < 0) {
        text = format;
    } else if (static_cast<size_t>(length) < sizeof stackBuffer) {
        text.assign(stackBuffer, length);
    } else {
        // The extra byte holds the terminating null: 1500 characters need 1501 bytes, then the
        // text is cut back to 1500.
        text.resize(length + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(length);
    }
    if (tag && *tag)
        text = std::string(tag) + ": " + text;

    std::lock_guard<std::mutex> lock(gLogMutex);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (gCaptureDepth > 0)
        gCaptured.push_back(std::move(text));
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(nullptr, format, args);
    va_end(args);
}

void logTag(const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(tag, format, args);
    va_end(args);
}

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    // Only the outermost capture empties the list; an inner one keeps the lines gathered so far.
    if (gCaptureDepth++ == 0)
        gCaptured.clear();
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    --gCaptureDepth;
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gCaptured;
}

bool LogCapture::contains(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    for (const auto& line : gCaptured)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gCaptured.clear();
}

} // namespace engine
