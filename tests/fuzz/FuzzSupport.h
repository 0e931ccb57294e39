#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: one temporary writable folder per process (FileUtils points
// at it; it goes at exit), made before the first input.
namespace fuzzsupport {

// The process's own temporary folder, ending in "/"; the writable folder is its only child,
// so a target can check that nothing was written beside it.
const std::string& rootDir();
// <root>/writable/
const std::string& writableDir();

// The input as text, bytes as they are.
std::string text(const uint8_t* data, std::size_t size);

// Reports a broken promise and aborts, so the fuzzer keeps the input. The report goes to
// stdout: the runs close stderr to drop the program's log.
[[noreturn]] void fail(const std::string& message);

// Creates the file's folders too; aborts when it cannot be written (the target would test
// nothing).
void writeFile(const std::string& path, const std::string& bytes);

} // namespace fuzzsupport
