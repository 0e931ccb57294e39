/*
 * Loads small JSON files into the shared Configuration and checks what the getters return. A test
 * writes its text through the fixture, calls loadFile, then asks for keys with a default that
 * shows whether a value was found. As the instance outlives each test, TearDown clears it.
 */
#include "engine/base/Log.h"
#include "engine/platform/Configuration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Configuration;

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    void TearDown() override { config.clear(); }
    std::string write(const std::string& text)
    {
        const std::string path = dir.file("config.json");
        // Truncation matters because cases in one test reuse the same file name; a longer earlier
        // text would otherwise leave its tail behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    testsupport::TempDir dir;
    Configuration& config = Configuration::getInstance();
};

TEST_F(ConfigurationTest, ReadsKnownKeysAndIgnoresTheRest)
{
    ASSERT_TRUE(config.loadFile(write(R"({"host_class": "app/other/Host", "store_outcome": 3,
                                          "unknown": {"nested": [1, 2]}, "flag": true})")));
    EXPECT_EQ(config.getString("host_class", "default"), "app/other/Host");
    EXPECT_EQ(config.getInt("store_outcome", -1), 3);
    EXPECT_EQ(config.getString("store_outcome"), "3");
    EXPECT_EQ(config.getString("flag"), "true");
    EXPECT_FALSE(config.has("unknown"));
    // The key only begins like the stored host_class, so a lookup by prefix would wrongly return
    // that value.
    EXPECT_EQ(config.getString("host_classpath", "/built/classes"), "/built/classes");
    EXPECT_EQ(config.getInt("host_class", 7), 7) << "a text that is no number falls back";
}

TEST_F(ConfigurationTest, MissingOrBrokenFileIsLoggedAndLeavesEveryDefault)
{
    struct Case {
        const char* name;
        const char* text; // null: no file at all
    };
    // Nested far past what a recursive parser's stack holds.
    const std::string deep = R"({"host_class": "app/other/Host", "x": )" + std::string(1000000, '[')
        + std::string(1000000, ']') + "}";
    // The table keeps bare pointers, so the deep string must be declared before it and outlive the
    // loop.
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", R"({"host_class": "app/other/Ho)"},
        {"not an object", R"(["host_class", "app/other/Host"])"},
        {"empty", ""},
        {"binary", "\x01\x02\xff"},
        {"nested a million deep", deep.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Planting a value first shows that a failed load also drops what was there before, rather
        // than leaving it in place.
        config.setString("host_class", "left over");
        const std::string path = c.text ? write(c.text) : dir.file("absent.json");
        engine::LogCapture capture;
        EXPECT_FALSE(config.loadFile(path));
        EXPECT_TRUE(capture.contains("config")) << "no log line";
        EXPECT_EQ(config.getString("host_class", "default"), "default");
    }
}

} // namespace
