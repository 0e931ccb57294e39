/*
 * Gives the program its random numbers and its time through replaceable functions, falling back to
 * a seeded generator and the system clock when none is set.
 */
#include "engine/base/Seams.h"

#include <random>

namespace engine {
namespace {

std::function<uint32_t()>& randomSource()
{
    static std::function<uint32_t()> source;
    return source;
}

std::function<std::time_t()>& clockSource()
{
    static std::function<std::time_t()> source;
    return source;
}

uint32_t defaultRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<uint32_t>(generator());
}

} // namespace

uint32_t arc4random()
{
    auto& source = randomSource();
    return source ? source() : defaultRandom();
}

int randomInt(int low, int high)
{
    // An empty or reversed range makes no draw, so a scripted sequence does not advance.
    if (high <= low)
        return low;
    // The full int range has 2^32 values, which 32 bits cannot hold. For 3 to 5 the span is 3, and
    // a draw of 7 gives 3 + 7 % 3 = 4.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    return static_cast<int>(low + static_cast<int64_t>(arc4random() % span));
}

void setRandomSource(std::function<uint32_t()> source) { randomSource() = std::move(source); }
void resetRandomSource() { randomSource() = nullptr; }

std::time_t currentTime()
{
    auto& source = clockSource();
    return source ? source() : std::time(nullptr);
}

std::tm localTime(std::time_t when)
{
    std::tm result{};
    localtime_r(&when, &result);
    return result;
}

void setClock(std::function<std::time_t()> clock) { clockSource() = std::move(clock); }
void resetClock() { clockSource() = nullptr; }

} // namespace engine
