/*
 * Reads the program's flags into fields and, on request, seeds the random source. The argc/argv
 * form of parse() copies the arguments and passes them to the vector form, which walks them once
 * from left to right and stops at the first error through fail(). Flags read before an error stay
 * stored, and a repeated flag keeps its last value. applySeed() is a separate call, to be made
 * after parsing and before the first random draw that must repeat.
 */
#include "CommandLine.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

bool CommandLine::parse(int argc, char** argv)
{
    std::vector<std::string> args;
    // Starts at 1 because argv[0] holds the program's name, not a flag.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse(args);
}

bool CommandLine::parse(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as the flag's value and moves i past it, so the loop doesn't
        // read it as a flag. Its content isn't checked for dashes: "--script --headless" stores
        // "--headless" as the script.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return fail(flag + " needs a value");
            out = args[++i];
            return true;
        };
        if (flag == "--headless") {
            mHeadless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still fails.
            mHelp = true;
        } else if (flag == "--writable") {
            if (!value(mWritable))
                return false;
        } else if (flag == "--config") {
            if (!value(mConfig))
                return false;
        } else if (flag == "--seconds") {
            std::string text;
            if (!value(text))
                return false;
            char* end = nullptr;
            // strtod sets errno on a range error but never clears it, so a value left by an
            // earlier call would reject a good number.
            errno = 0;
            double seconds = std::strtod(text.c_str(), &end);
            // Each test stops a different input: "1e999" sets errno, "abc" leaves end at the
            // start, "5s" leaves text behind, and "inf" and "nan" parse but aren't finite. Zero is
            // accepted.
            if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
                return fail("--seconds needs a non-negative number, not \"" + text + "\"");
            mSeconds = seconds;
        } else if (flag == "--script") {
            if (!value(mScript))
                return false;
        } else if (flag == "--screenshot") {
            if (!value(mScreenshot))
                return false;
        } else if (flag == "--window-scale") {
            std::string text;
            if (!value(text))
                return false;
            char* end = nullptr;
            errno = 0;
            double scale = std::strtod(text.c_str(), &end);
            // The same tests as for --seconds, but here 0 is refused and 8 is the largest value
            // taken.
            if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(scale) || scale <= 0 || scale > 8)
                return fail("--window-scale needs a number above 0 and up to 8, not \"" + text + "\"");
            mWindowScale = static_cast<float>(scale);
        } else if (flag == "--seed") {
            std::string text;
            if (!value(text))
                return false;
            // Digits only: strtoul would take a sign, blanks or a hexadecimal prefix.
            const bool digits = text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
            // Ten digits at most fit easily in 64 bits, so the conversion can't overflow and the
            // comparison below catches values such as 4294967296.
            const unsigned long long seed = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
            if (!digits || seed > UINT32_MAX)
                return fail("--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"");
            mSeed = static_cast<uint32_t>(seed);
        } else {
            return fail("unknown argument \"" + flag + "\"");
        }
    }
    return true;
}

// Always returns false, so parse() can record the reason and leave in one statement.
bool CommandLine::fail(const std::string& reason)
{
    mError = reason;
    return false;
}

void CommandLine::applySeed() const
{
    if (!mSeed)
        return;
    // Shared ownership keeps the generator alive after this function returns, and copies of the
    // lambda advance one common sequence instead of each replaying its own.
    auto generator = std::make_shared<std::mt19937>(*mSeed);
    engine::setRandomSource([generator] { return static_cast<uint32_t>((*generator)()); });
}

std::string CommandLine::usage()
{
    return "usage: brightmoor [--headless] [--writable DIR] [--seconds S] [--config FILE]\n"
           "                  [--script FILE] [--screenshot FILE.png] [--window-scale F] [--seed N]\n"
           "  --headless      no window; simulated time, frames of 1/60 s back to back\n"
           "  --writable DIR  saved state (default ${XDG_DATA_HOME:-$HOME/.local/share}/brightmoor/)\n"
           "  --seconds S     stop after S simulated seconds\n"
           "  --config FILE   configuration file (default <writable>/config.json when present)\n"
           "  --script FILE   steps played into the run, one a line: wait S, tap X Y, tap-node PATH,\n"
           "                  drag X1 Y1 X2 Y2 S, background, foreground, screenshot FILE\n"
           "                  (headless, the run ends after the last step)\n"
           "  --screenshot FILE.png  write what the screen shows when the run stops\n"
           "  --window-scale F       window size against 640 x 1136 (default: fit the screen)\n"
           "  --seed N        seed every random draw (boards, drops, turns) with N, 0 to 4294967295,\n"
           "                  so a headless run repeats; for tests (default: a fresh seed each run)\n";
}

std::string CommandLine::defaultWritable()
{
    return engine::FileUtils::getDefaultWritablePath();
}
