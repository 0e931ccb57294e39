#pragma once

#include <cstdint>
#include <string>

// The arena's periods: days for the daily kind (1), weeks for the weekly (2) and PVP (3)
// kinds, each counted from an epoch of its own. 64-bit seconds, floored, so a time before an
// epoch still lies in the period that holds it.
class ArenaPeriod {
public:
    static int64_t length(int kind);
    static int64_t epoch(int kind);
    // Start of the period of kind that holds now: start <= now < start + length.
    static int64_t startOf(int kind, int64_t now);
    // Last second of the period that begins at start.
    static int64_t endOf(int kind, int64_t start);
    // "7/5 12:00 ~ 7/12 11:59": both ends in the device's local time.
    static std::string label(int64_t start, int64_t end);
};
