// Registering data files and finding their animations.
#include "KitFixture.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

#include <gtest/gtest.h>

namespace {

using sskittest::KitFixture;

// The key is the text after the last slash up to the last dot behind it. A dot in a folder name
// doesn't count, so "ss/odd.folder/burst" gives "burst", and of two dots in the file name just the
// last one cuts.
TEST(ResourceManagerKey, IsTheFileNameWithoutFolderAndExtension)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ss/chara/chara12/chara12.ssbp", "chara12"},
        {"ss/gacha/ss_gacha_start2/ss_gacha_start2.ssbp", "ss_gacha_start2"},
        {"boss_alert.ssbp", "boss_alert"},
        {"ss/odd.folder/burst", "burst"},
        {"ss/two.dots.ssbp", "two.dots"},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(ss::ResourceManager::keyForPath(path), key) << path;
}

using ResourceManagerTest = KitFixture;

// An animation can be asked for by the full name in the file or by a short name that the key and a
// slash complete.
TEST_F(ResourceManagerTest, FindsAnimationsByTheirNameInTheFileOrUnderTheKey)
{
    writePicture("ss/boss_alert/a.png", 6, 4);
    writeResource("ss/boss_alert/boss_alert.ssbp",
                  R"({"animations": {
                        "Animation/anime_1": {"frames": 4, "fps": 8, "pictures": ["ss/boss_alert/a.png"]},
                        "boss_alert/hit": {"frames": 7, "fps": 8, "pictures": []}}})");
    auto* manager = ss::ResourceManager::getInstance();
    ASSERT_EQ(manager->addData("ss/boss_alert/boss_alert.ssbp", ss::ResourceManager::s_null), "boss_alert");
    EXPECT_TRUE(manager->isDataKeyExists("boss_alert"));

    struct Case {
        std::string name;
        int frames; // 0: not found
    };
    // "hit" is found as "boss_alert/hit". "anime_1" is not, because its entry begins with
    // "Animation/" and not with the key, and an empty name matches nothing.
    const Case cases[] = {{"Animation/anime_1", 4}, {"boss_alert/hit", 7}, {"hit", 7}, {"anime_1", 0}, {"", 0}};
    for (const auto& c : cases) {
        const ss::AnimeData* anime = manager->findAnimation("boss_alert", c.name);
        // The null result is checked and the case left here, since the checks below read through
        // the pointer.
        if (c.frames == 0) {
            EXPECT_EQ(anime, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(anime, nullptr) << c.name;
        EXPECT_EQ(anime->frames, c.frames) << c.name;
    }
    // The name exists, but under another key, so the lookup must stay within the data it was asked
    // for.
    EXPECT_EQ(manager->findAnimation("no_such_key", "Animation/anime_1"), nullptr);

    // Pictures are found in the downloaded resource tree.
    const ss::AnimeData* anime = manager->findAnimation("boss_alert", "Animation/anime_1");
    // The size is asserted first, as the next line reads element 0.
    ASSERT_EQ(anime->pictures.size(), 1u);
    EXPECT_EQ(anime->pictures[0], writablePath() + "resource/ss/boss_alert/a.png");
}

// The frame count tells which version of the file is in use: 4 for the first, 9 for the rewritten
// one.
TEST_F(ResourceManagerTest, AddingAFileAgainKeepsTheFirstEntry)
{
    writeAnimation("ss/chara/chara3/chara3.ssbp", "chara3/stay", 4, 8, {"ss/chara/chara3/stay_0.png"});
    auto* manager = ss::ResourceManager::getInstance();
    ASSERT_EQ(manager->addData("ss/chara/chara3/chara3.ssbp"), "chara3");

    // The file changes on disk; a second registration must not read it again.
    writeAnimation("ss/chara/chara3/chara3.ssbp", "chara3/stay", 9, 8, {"ss/chara/chara3/stay_0.png"});
    // The key is returned for a repeated registration too, so the return value doesn't show
    // whether the file was read.
    EXPECT_EQ(manager->addData("ss/chara/chara3/chara3.ssbp"), "chara3");
    const ss::AnimeData* anime = manager->findAnimation("chara3", "chara3/stay");
    ASSERT_NE(anime, nullptr);
    EXPECT_EQ(anime->frames, 4);

    // Once removed, the next registration reads the file as it is now.
    manager->removeData("chara3");
    EXPECT_FALSE(manager->isDataKeyExists("chara3"));
    EXPECT_EQ(manager->addData("ss/chara/chara3/chara3.ssbp"), "chara3");
    // The entry is looked up afresh, because the earlier pointer belongs to the data that was just
    // removed.
    anime = manager->findAnimation("chara3", "chara3/stay");
    ASSERT_NE(anime, nullptr);
    EXPECT_EQ(anime->frames, 9);
}

// A failed registration must leave no entry behind. Otherwise the key would count as known and the
// file would not be read when it arrives.
TEST_F(ResourceManagerTest, AMissingFileIsLoggedAndRegisteredOnceItArrives)
{
    auto* manager = ss::ResourceManager::getInstance();
    // The key comes from the path alone, so it is returned even though there is no file.
    // isDataKeyExists is what tells success from failure.
    EXPECT_EQ(manager->addData("ss/chara/chara8/chara8.ssbp"), "chara8");
    EXPECT_FALSE(manager->isDataKeyExists("chara8"));
    EXPECT_TRUE(logContains("data file \"ss/chara/chara8/chara8.ssbp\" not found"));

    // A download brings the file later: registering now reads it.
    writeAnimation("ss/chara/chara8/chara8.ssbp", "chara8/stay", 5, 8, {"ss/chara/chara8/stay_0.png"});
    EXPECT_EQ(manager->addData("ss/chara/chara8/chara8.ssbp"), "chara8");
    // The short name works for data registered late as well, completed to "chara8/stay".
    const ss::AnimeData* anime = manager->findAnimation("chara8", "stay");
    ASSERT_NE(anime, nullptr);
    EXPECT_EQ(anime->frames, 5);
}

// One bad entry must not cost the file its other animations. Bad values are replaced by usable
// ones, and just the entry that is no object is left out.
TEST_F(ResourceManagerTest, BrokenEntriesFallBackAndAreLogged)
{
    writePicture("ss/fx/p0.png", 6, 4);
    writePicture("ss/fx/p1.png", 6, 4);
    // Each entry has a different defect: a count that is absent or negative, an fps that is text,
    // a picture that doesn't exist or is a number, and a plain number in place of an object.
    writeResource("ss/fx/fx.ssbp", R"({"animations": {
        "fx/no_count": {"fps": 10, "pictures": ["ss/fx/p0.png", "ss/fx/p1.png"]},
        "fx/bad_count": {"frames": -3, "fps": 10, "pictures": ["ss/fx/p0.png"]},
        "fx/bad_fps": {"frames": 2, "fps": "fast", "pictures": ["ss/fx/p0.png"]},
        "fx/lost_picture": {"frames": 2, "fps": 10, "pictures": ["ss/fx/p0.png", "ss/fx/gone.png", 7]},
        "fx/not_an_object": 12}})");
    auto* manager = ss::ResourceManager::getInstance();
    manager->addData("ss/fx/fx.ssbp");

    struct Case {
        std::string name;
        int frames;
        float fps;
        std::vector<bool> found; // per picture
    };
    // Without a count, the two pictures give 2 frames. The count of -3 becomes 1 and the fps
    // "fast" becomes 30.
    const Case cases[] = {
        {"fx/no_count", 2, 10, {true, true}},
        {"fx/bad_count", 1, 10, {true}},
        {"fx/bad_fps", 2, 30, {true}},
        {"fx/lost_picture", 2, 10, {true, false, false}},
    };
    for (const auto& c : cases) {
        const ss::AnimeData* anime = manager->findAnimation("fx", c.name);
        ASSERT_NE(anime, nullptr) << c.name;
        EXPECT_EQ(anime->frames, c.frames) << c.name;
        EXPECT_FLOAT_EQ(anime->fps, c.fps) << c.name;
        // Lost pictures keep their place as empty paths, so the list stays three long and the
        // later pictures don't move to other frames.
        ASSERT_EQ(anime->pictures.size(), c.found.size()) << c.name;
        for (std::size_t i = 0; i < c.found.size(); ++i)
            EXPECT_EQ(!anime->pictures[i].empty(), c.found[i]) << c.name << " picture " << i;
    }
    EXPECT_EQ(manager->findAnimation("fx", "fx/not_an_object"), nullptr);
    EXPECT_TRUE(logContains("bad frame count of \"fx/bad_count\""));
    EXPECT_TRUE(logContains("bad fps of \"fx/bad_fps\""));
    EXPECT_TRUE(logContains("picture \"ss/fx/gone.png\" of \"fx/lost_picture\" not found"));
}

// Three kinds of unusable file: JSON cut off in the middle, valid JSON whose top level is a list,
// and nesting that is far too deep. All three still return their key but register nothing.
TEST_F(ResourceManagerTest, ABrokenFileIsLoggedAndNotRegistered)
{
    writeResource("ss/bad/bad.ssbp", "{\"animations\": {\"bad/x\": ");
    writeResource("ss/list/list.ssbp", "[1, 2]");
    // Nested far past what a recursive parser's stack holds.
    writeResource("ss/deep/deep.ssbp", R"({"animations": {"deep/x": {"pictures": )" + std::string(1000000, '[')
        + std::string(1000000, ']') + "}}}");
    auto* manager = ss::ResourceManager::getInstance();
    EXPECT_EQ(manager->addData("ss/bad/bad.ssbp"), "bad");
    EXPECT_EQ(manager->addData("ss/list/list.ssbp"), "list");
    EXPECT_EQ(manager->addData("ss/deep/deep.ssbp"), "deep");
    EXPECT_FALSE(manager->isDataKeyExists("bad"));
    EXPECT_FALSE(manager->isDataKeyExists("list"));
    EXPECT_FALSE(manager->isDataKeyExists("deep"));
    EXPECT_TRUE(logContains("data file \"ss/bad/bad.ssbp\" is broken"));
    EXPECT_TRUE(logContains("data file \"ss/list/list.ssbp\" is broken"));
    // The depth limit is reported by a message of its own.
    EXPECT_TRUE(logContains("JSON nested deeper than 128 levels; refused"));
}

// Both places hold a picture of the same relative name, so just the resulting path shows which one
// was taken.
TEST_F(ResourceManagerTest, AnImageFolderIsSearchedBeforeTheResourceTree)
{
    writePicture("ss/skin/chara5/stay_0.png", 6, 4);
    writePicture("chara5/stay_0.png", 6, 4); // what the resource tree alone would give
    writeResource("ss/chara/chara5/chara5.ssbp",
                  R"({"animations": {"chara5/stay": {"frames": 1, "fps": 8, "pictures": ["chara5/stay_0.png"]}}})");
    auto* manager = ss::ResourceManager::getInstance();
    // The image folder is itself relative to the resource tree: "ss/skin" and "chara5/stay_0.png"
    // join to "resource/ss/skin/chara5/stay_0.png".
    manager->addData("ss/chara/chara5/chara5.ssbp", "ss/skin");
    const ss::AnimeData* anime = manager->findAnimation("chara5", "chara5/stay");
    ASSERT_NE(anime, nullptr);
    ASSERT_EQ(anime->pictures.size(), 1u);
    EXPECT_EQ(anime->pictures[0], writablePath() + "resource/ss/skin/chara5/stay_0.png");
}

} // namespace
