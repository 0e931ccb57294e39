/*
 * Maps a time to the arena period that holds it with 64-bit arithmetic on an epoch and a length;
 * only label() depends on the device's time zone.
 */
#include "arena/rules/ArenaPeriod.h"

#include "engine/base/Seams.h"

#include <cstdio>

int64_t ArenaPeriod::length(int kind)
{
    return kind == 1 ? 86400 : 604800;
}

int64_t ArenaPeriod::epoch(int kind)
{
    return kind == 1 ? 1436022000 : kind == 3 ? 1436324400 : 1436065200;
}

int64_t ArenaPeriod::startOf(int kind, int64_t now)
{
    const int64_t span = length(kind);
    // The remainder takes the sign of the dividend: 10 s before the daily epoch gives -10, which
    // becomes 86390, so the start lands one day before the epoch.
    int64_t offset = (now - epoch(kind)) % span;
    if (offset < 0)
        offset += span;
    return now - offset;
}

int64_t ArenaPeriod::endOf(int kind, int64_t start)
{
    return start + length(kind) - 1;
}

std::string ArenaPeriod::label(int64_t start, int64_t end)
{
    auto text = [](int64_t when) {
        std::tm local = engine::localTime(static_cast<std::time_t>(when));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d/%d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min);
        return std::string(buffer);
    };
    return text(start) + " ~ " + text(end);
}
