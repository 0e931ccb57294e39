#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// The one random source of the program. Defaults to a process-seeded generator;
// tests install a scripted sequence.
uint32_t arc4random();
// Uniform integer in [low, high] (closed range), drawn from the same source.
int randomInt(int low, int high);
void setRandomSource(std::function<uint32_t()> source);
void resetRandomSource();

// The one wall clock: Unix seconds and its local broken-down time.
std::time_t currentTime();
std::tm localTime(std::time_t when);
void setClock(std::function<std::time_t()> clock);
void resetClock();

} // namespace engine
