#pragma once

#include <string>

// Typed access to the settings store. A save is flushed at once, except inside a Batch: the
// values saved together then reach the file together, in one flush when the last Batch ends.
class UD {
public:
    static void saveInt(const char* key, int value);
    static void saveBool(const char* key, bool value);
    static void saveString(const char* key, std::string value);

    // Missing keys read as 0, false or "".
    static int loadInt(const char* key);
    static bool loadBool(const char* key);
    static std::string loadString(const char* key);

    // Holds the flushes back while it lives; batches nest, the outermost one flushes.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    static void saved();
    static int sBatchDepth;
    static bool sBatchChanged;
};
