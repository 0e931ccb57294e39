// What the program prints per scene change, and where it keeps its data by default.
#include "AppMain.h"
#include "CommandLine.h"

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace demo {
// Its runtime type carries a namespace and a template argument that has a namespace of its own;
// describeScene must still answer the bare "Holder".
template <class T> struct Holder : engine::Layer {};
struct HomeLayer : engine::Layer {};
} // namespace demo

namespace {

// Builds a node in the manner of a create(): the reference from new goes to the autorelease pool,
// so the caller owns nothing and the scene that takes the node keeps it alive.
template <class T> T* make()
{
    auto* node = new T();
    node->init();
    node->autorelease();
    return node;
}

TEST(AppMainSceneLine, NamesTheSceneElseItsRootLayersBareClass)
{
    struct Case {
        const char* name;
        std::function<engine::Scene*()> build;
        std::string expected;
    };
    const Case cases[] = {
        {"named scene", [] {
             auto* scene = engine::Scene::create();
             // The name wins over the layer added next, which would otherwise give "HomeLayer".
             scene->setName("Battle");
             scene->addChild(make<demo::HomeLayer>());
             return scene;
         }, "Battle"},
        {"namespaced layer", [] {
             auto* scene = engine::Scene::create();
             scene->addChild(make<demo::HomeLayer>());
             return scene;
         }, "HomeLayer"},
        {"template layer", [] {
             auto* scene = engine::Scene::create();
             scene->addChild(make<demo::Holder<demo::HomeLayer>>());
             return scene;
         }, "Holder"},
        {"layer behind the camera's z", [] {
             auto* scene = engine::Scene::create();
             // At z -5 the layer sorts before a child at z 0, so the answer must not depend on the
             // layer coming last among the children.
             scene->addChild(make<demo::HomeLayer>(), -5);
             return scene;
         }, "HomeLayer"},
        {"camera only", [] { return engine::Scene::create(); }, "Scene"},
    };
    for (const Case& c : cases) {
        // Holds the scene while it is described; the pool is emptied after the loop.
        engine::RefPtr<engine::Scene> scene(c.build());
        EXPECT_EQ(AppMain::describeScene(scene.get()), c.expected) << c.name;
    }
    // A null scene gives an empty line instead of a crash.
    EXPECT_EQ(AppMain::describeScene(nullptr), "");
    engine::AutoreleasePool::getInstance().clear();
}

// The writable folder under the account's home folder, "" when it has none.
std::string accountHome()
{
    // Read from the account database, not from HOME, so the value stays the same whatever the test
    // puts into HOME.
    const passwd* entry = getpwuid(getuid());
    // An entry that is missing or not an absolute path counts as no home. Past this check the text
    // has at least one character, which back() below needs.
    if (!entry || !entry->pw_dir || *entry->pw_dir != '/')
        return "";
    std::string home = entry->pw_dir;
    // Adds the slash when it is missing: "/home/p" and "/home/p/" both give
    // "/home/p/.local/share/brightmoor/".
    return home + (home.back() == '/' ? "" : "/") + ".local/share/brightmoor/";
}

// An absolute XDG_DATA_HOME is used directly; unset, empty or relative, it gives way to HOME plus
// .local/share.
TEST(CommandLineWritable, FollowsXdgDataHomeThenHome)
{
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/brightmoor/"},
        {"/data/xdg/", "/home/p", "/data/xdg/brightmoor/"},
        {nullptr, "/home/p", "/home/p/.local/share/brightmoor/"},
        {"", "/home/p", "/home/p/.local/share/brightmoor/"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/brightmoor/"},
        // A relative or empty HOME names no folder: the account's own home serves.
        {nullptr, "relative/home", accountHome()},
        {"relative/xdg", "", accountHome()},
    };
    // Put back afterwards: other tests of this executable may run in the same process.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        // Copied into a string because a later setenv may invalidate getenv's pointer. An empty
        // optional means unset, which differs from set to "".
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> savedXdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> savedHome = saved("HOME");
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(CommandLine::defaultWritable(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        // A variable that was unset is unset again; writing "" would leave a different environment
        // behind.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

} // namespace
