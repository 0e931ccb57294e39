// Libraries opened when first used: one that loads gives working calls; a missing library or a
// missing symbol is one logged line and an unusable library, never a crash.
#include "engine/base/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using Cosine = double(double);

TEST(SharedLibrary, BindsTheCallsOfALibraryThatLoads)
{
    engine::LogCapture log;
    engine::SharedLibrary library("maths", "libm.so.6");
    // bind fills the pointer in through a reference; starting from null makes the check below
    // prove that it did.
    Cosine* cosine = nullptr;
    library.bind(cosine, "cos");
    ASSERT_TRUE(library.isLoaded()) << library.getError();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.getError(), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST(SharedLibrary, AMissingLibraryOrSymbolIsLoggedAndLeavesTheLibraryUnusable)
{
    struct Case {
        const char* library;
        const char* symbol;
        const char* logged;
    };
    // The first library cannot be opened at all; the second opens but lacks the symbol. Both must
    // end in the same unusable state.
    const Case cases[] = {
        { "libbrightmoor-absent.so.0", "cos", "maths: cannot load libbrightmoor-absent.so.0" },
        { "libm.so.6", "brightmoor_absent_call", "maths: no brightmoor_absent_call in the library" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.symbol);
        engine::LogCapture log;
        engine::SharedLibrary library("maths", c.library);
        Cosine* call = nullptr;
        Cosine* other = nullptr;
        library.bind(call, c.symbol);
        // A second failing bind must stay silent, because the first problem has already been
        // logged; the line count below checks this.
        library.bind(other, "brightmoor_another_absent_call");
        EXPECT_FALSE(library.isLoaded());
        EXPECT_EQ(call, nullptr);
        EXPECT_NE(library.getError(), "");
        ASSERT_EQ(log.lines().size(), 1u) << "one line however many calls are missing";
        // rfind with position 0 matches only at the start of the line, so this is a prefix test
        // and any text after the expected part is accepted.
        EXPECT_EQ(log.lines()[0].rfind(c.logged, 0), 0u) << log.lines()[0];
    }
}

} // namespace
