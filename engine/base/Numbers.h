#pragma once

#include <cmath>
#include <limits>

namespace engine {

// A real from a file or an answer as an int: truncated, beyond the range the nearest limit,
// NaN 0. A plain conversion of such a value is undefined behaviour.
inline int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace engine
