// Values saved together reach the settings file together: inside a batch the file keeps its
// old content until the outermost batch ends, which flushes once (one rename onto the file).
#include "CoreFixture.h"

#include "support/RenameWatch.h"

#include "UD.h"

#include <sstream>

namespace {

class UDBatch : public CoreFixture {
protected:
    // Reads the file itself, past the values held in memory, which is how the tests tell saved
    // from flushed. A missing file gives an empty string.
    std::string onDisk() const
    {
        std::ifstream in(writable() + "UserDefault.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(UDBatch, EachSaveOutsideABatchIsFlushedAtOnce)
{
    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    UD::saveInt("alone_a", 1);
    EXPECT_NE(onDisk().find("alone_a"), std::string::npos);
    UD::saveBool("alone_b", true);
    UD::saveString("alone_c", "x");
    // Three saves, three renames. take() also starts the count again, so each call reports only
    // the renames since the last one.
    EXPECT_EQ(watch.take(), 3);
}

TEST_F(UDBatch, ValuesSavedTogetherAreFlushedOnceAtTheEnd)
{
    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    {
        // The flush comes from the destructor, so the braces decide when it happens: the checks
        // inside run before it, those after the closing brace follow it.
        UD::Batch together;
        for (int i = 0; i < 50; ++i)
            UD::saveInt(("ranking_" + std::to_string(i)).c_str(), i);
        UD::saveString("name", "someone");
        UD::saveBool("flag", true);
        EXPECT_EQ(watch.take(), 0);
        EXPECT_EQ(onDisk().find("ranking_0"), std::string::npos) << "nothing reaches the file before the end";
        EXPECT_EQ(UD::loadInt("ranking_49"), 49) << "reads see the values at once";
    }
    EXPECT_EQ(watch.take(), 1);
    // Drops the values in memory, so the reads below prove what the file holds.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(UD::loadInt("ranking_49"), 49);
    EXPECT_EQ(UD::loadString("name"), "someone");
    EXPECT_TRUE(UD::loadBool("flag"));
}

TEST_F(UDBatch, NestedBatchesFlushWhenTheOutermostEnds)
{
    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    {
        UD::Batch outer;
        UD::saveInt("outer_before", 1);
        {
            // Ending this one only steps back into the outer batch. A flush here would put
            // "outer_before" on disk without "outer_after".
            UD::Batch inner;
            UD::saveInt("inner", 2);
        }
        EXPECT_EQ(watch.take(), 0) << "the inner end does not flush";
        UD::saveInt("outer_after", 3);
    }
    EXPECT_EQ(watch.take(), 1);
    const std::string text = onDisk();
    for (const char* key : { "outer_before", "inner", "outer_after" })
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // After the batch, saves flush one by one again.
    UD::saveInt("later", 4);
    EXPECT_EQ(watch.take(), 1);
}

TEST_F(UDBatch, ABatchWithoutASaveWritesNothing)
{
    // Saved before the watch starts, so its own flush is not counted.
    UD::saveInt("before", 1);
    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    {
        UD::Batch together;
        EXPECT_EQ(UD::loadInt("before"), 1);
    }
    EXPECT_EQ(watch.take(), 0);
}

} // namespace
