// The seed option: what it takes, and that a given seed is the source of every draw while no
// seed leaves the source alone.
#include "CommandLine.h"

#include "engine/base/Seams.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Accepted are plain decimal digits from 0 to 4294967295. Leading zeros stay decimal ("007" is 7),
// while signs, blanks, hex, exponents and non-ASCII digits are refused.
TEST(CommandLineSeed, TakesOnlyAWholeNumberInTheUnsignedRange)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<uint32_t> seed; // none with `parses`: no seed given
        bool parses;
    };
    const Case cases[] = {
        { {}, std::nullopt, true }, { { "--seed", "0" }, 0u, true }, { { "--seed", "42" }, 42u, true },
        { { "--seed", "4294967295" }, 4294967295u, true },
        { { "--headless", "--seed", "007", "--seconds", "1" }, 7u, true }, { { "--seed" }, std::nullopt, false },
        { { "--seed", "" }, std::nullopt, false }, { { "--seed", "4294967296" }, std::nullopt, false },
        { { "--seed", "99999999999999999999" }, std::nullopt, false }, { { "--seed", "-1" }, std::nullopt, false },
        { { "--seed", "+5" }, std::nullopt, false }, { { "--seed", " 5" }, std::nullopt, false },
        { { "--seed", "0x10" }, std::nullopt, false }, { { "--seed", "1e3" }, std::nullopt, false },
        { { "--seed", "\xef\xbc\x95" }, std::nullopt, false }, // a fullwidth 5
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "]";
        SCOPED_TRACE(shown);
        // A new object for each case, so no seed or error carries over from the case before.
        CommandLine commandLine;
        EXPECT_EQ(commandLine.parse(c.args), c.parses) << commandLine.getError();
        if (c.parses)
            EXPECT_EQ(commandLine.getSeed(), c.seed);
        else
            EXPECT_NE(commandLine.getError().find("--seed"), std::string::npos) << commandLine.getError();
    }
    EXPECT_NE(CommandLine::usage().find("--seed N"), std::string::npos);
}

// Takes count raw numbers and then one ranged number, so both ways of drawing are compared; the
// result has count + 1 entries.
std::vector<uint32_t> draws(int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(engine::arc4random());
    out.push_back(static_cast<uint32_t>(engine::randomInt(1, 1000)));
    return out;
}

TEST(CommandLineSeed, AGivenSeedReplaysTheDrawsAndNoSeedLeavesTheSourceAlone)
{
    // Parsing alone is not the whole path: applySeed is what puts the seed to work before the
    // draws.
    auto seeded = [](const char* seed) {
        CommandLine commandLine;
        EXPECT_TRUE(commandLine.parse({ "--seed", seed }));
        commandLine.applySeed();
        return draws(8);
    };
    const std::vector<uint32_t> first = seeded("7");
    EXPECT_EQ(seeded("7"), first);
    EXPECT_NE(seeded("8"), first);

    // A constant source makes any replacement visible: had applySeed installed its own without a
    // seed, the fives below would be gone.
    engine::setRandomSource([] { return 5u; });
    CommandLine none;
    ASSERT_TRUE(none.parse({ "--headless" }));
    none.applySeed();
    // The ranged draw maps the constant 5 into 1..1000 as 1 + 5 % 1000 = 6.
    EXPECT_EQ(draws(2), (std::vector<uint32_t> { 5u, 5u, 1u + 5u % 1000u }));
    // The source is shared by the whole process, so the constant must not stay for later tests.
    engine::resetRandomSource();
}

} // namespace
