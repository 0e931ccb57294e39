#pragma once

// The start-up road through the harness: the real game against the dev server on a free
// loopback port, serving the sample set the build generated (or a damaged copy of it).
#include "host/HostFixture.h"
#include "support/TestServer.h"

#include "AppDelegate.h"
#include "StoreHandler_android.h"
#include "UD.h"

#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/HarnessTest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

class StartupScenario : public engine::testing::HarnessTest {
protected:
    // What the dev server is started with; no server at all when offline() is true.
    virtual std::vector<std::string> serverArgs() const { return {}; }
    virtual bool offline() const { return false; }
    // Root the server serves; the build's sample set unless a test prepares its own.
    virtual std::string serverRoot() { return sampleDir(); }
    // Settings and files of the writable directory before the launch.
    virtual void seed(const std::string& /*dir*/) {}

    std::unique_ptr<engine::Application> createApplication() override { return std::make_unique<AppDelegate>(); }

    void prepareWritable(const std::string& dir) override
    {
        auto* files = engine::FileUtils::getInstance();
        files->setPackageRoot(buildDir() + "/package/assets/");
        files->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        std::string base = "http://127.0.0.1:" + std::to_string(testsupport::TestServer::closedPort());
        if (!offline()) {
            mServer = std::make_unique<testsupport::TestServer>(
                serverRoot(), testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py", serverArgs());
            ASSERT_GT(mServer->port(), 0) << "the dev server did not start";
            base = mServer->url("");
        }
        std::ofstream(dir + "config.json") << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \"" << base
                                           << "\", \"ad_server\": \"" << base << "\", \"ranking_server\": \"" << base
                                           << "\"}";
        engine::Configuration::getInstance().loadFile(dir + "config.json");
        ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
        hosttest::callHost<void>("reset", "()V");
        ASSERT_TRUE(host::HostRuntime::start(dir));
        StoreHandler_android::registerNatives();
        seed(dir);
    }

    void TearDown() override
    {
        HarnessTest::TearDown();
        mServer.reset();
    }

    static std::string buildDir()
    {
        const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
        return std::filesystem::path(package && *package ? package : "package").parent_path().string();
    }
    static std::string sampleDir() { return buildDir() + "/sample"; }
    // The version the sample server announces.
    static std::string sampleVersion()
    {
        std::ifstream in(sampleDir() + "/version.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string doc = text.str();
        auto key = doc.find("\"version\"");
        auto open = doc.find('"', doc.find(':', key) + 1);
        auto close = doc.find('"', open + 1);
        return key == std::string::npos ? "" : doc.substr(open + 1, close - open - 1);
    }

    // A player who has a set installed: the sample tree in resource/ and its version stored.
    static void installSampleSet(const std::string& dir)
    {
        std::filesystem::copy(sampleDir() + "/tree", dir + "resource", std::filesystem::copy_options::recursive);
        UD::saveString("ResManageVersion", sampleVersion());
        UD::saveInt("AgreementYes", 1);
    }

    // Advances in steps of 0.1 s until done() or `seconds` have passed.
    bool waitFor(const std::function<bool()>& done, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done())
                return true;
            advance(0.1);
        }
        return done();
    }
    bool waitForScene(const std::string& name, double seconds)
    {
        return waitFor([&] { return getRunningScene() && getRunningScene()->getName() == name; }, seconds);
    }
    bool waitForNode(const std::string& path, double seconds)
    {
        return waitFor([&] { return tryFind(path) != nullptr; }, seconds);
    }
    // Answers the terms popup with yes once a player can press it and it takes touches; false
    // (and why, when it could not be pressed) when it never goes.
    bool acceptTerms(double seconds = 5)
    {
        const std::string yes = "ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes";
        if (!waitForNode(yes, seconds))
            return false;
        std::string why;
        bool answered = waitFor(
            [&] {
                if (!tryFind(yes))
                    return true;
                if (isPressable(yes, &why))
                    tap(yes);
                return false;
            },
            seconds);
        if (!answered && !why.empty())
            ADD_FAILURE() << "cannot press " << yes << ": " << why;
        return answered;
    }
    std::string sceneName() const { return getRunningScene() ? getRunningScene()->getName() : ""; }

    // Whether the last picture drawn (a shot) shows the sprite at path's own picture at the
    // point (fx, fy) of it, in fractions of its size from its bottom-left corner: nothing
    // drawn over it there but, when `dimmed` is above 0, a black layer of that opacity. For
    // pictures of their own file (no atlas frame).
    ::testing::AssertionResult showsOwnPicture(const std::string& path, float fx, float fy, int dimmed = 0)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(find(path));
        if (!sprite || !sprite->getTexture())
            return ::testing::AssertionFailure() << path << " is no sprite with a picture";
        const engine::Size size = sprite->getContentSize();
        const int texelX = static_cast<int>(size.width * fx);
        const int texelY = static_cast<int>(size.height * (1 - fy));
        const engine::Color4B texel = sprite->getTexture()->getPixel(texelX, texelY);
        const engine::Vec2 at = sprite->convertToWorldSpace(
            engine::Vec2(static_cast<float>(texelX) + 0.5f, size.height - static_cast<float>(texelY) - 0.5f));
        const engine::Color4B seen = engine::render::SoftwareRenderer::getInstance().getPixel(
            static_cast<int>(at.x), static_cast<int>(at.y));
        auto expected = [dimmed](uint8_t channel) { return channel * (255 - dimmed) / 255; };
        auto near = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
        if (near(expected(texel.r), seen.r) && near(expected(texel.g), seen.g) && near(expected(texel.b), seen.b))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << path << " at (" << at.x << ", " << at.y << ") shows rgb(" << int(seen.r) << ", " << int(seen.g) << ", "
            << int(seen.b) << "), expected rgb(" << expected(texel.r) << ", " << expected(texel.g) << ", "
            << expected(texel.b) << ")";
    }

    // Keeps a picture of the screen in build/test-artefacts/scenario/<suite>.<test>/.
    void shot(const std::string& name)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = buildDir() + "/test-artefacts/scenario/" + info->test_suite_name() + "." + info->name();
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(screenshot(folder + "/" + name + ".png")) << name;
    }

    // The first node named `name` below the running scene, or null.
    engine::Node* named(const std::string& name) const
    {
        std::function<engine::Node*(engine::Node*)> walk = [&](engine::Node* node) -> engine::Node* {
            for (engine::Node* child : node->getChildren()) {
                if (child->getName() == name)
                    return child;
                if (engine::Node* found = walk(child))
                    return found;
            }
            return nullptr;
        };
        return getRunningScene() ? walk(getRunningScene()) : nullptr;
    }

    // A setting as a program saved it in `dir`'s settings file ("" when it has none).
    static std::string savedSettingIn(const std::string& dir, const std::string& key)
    {
        std::ifstream in(dir + "UserDefault.xml");
        std::stringstream text;
        text << in.rdbuf();
        const std::string doc = text.str();
        const std::string entry = "key=\"" + key + "\" value=\"";
        const std::size_t at = doc.find(entry);
        if (at == std::string::npos)
            return "";
        const std::size_t from = at + entry.size();
        return doc.substr(from, doc.find('"', from) - from);
    }

#ifdef BRIGHTMOOR_PROGRAM
    // Runs the built program headless on `dir` with `script`, its output appended to `output`;
    // the exit status, -1 when it did not exit. `environment` goes before the command
    // ("NAME='value' "). Paths come from mkdtemp and the build: single quotes are enough.
    static int runProgram(const std::string& dir, const std::string& script, std::string& output,
                          const std::string& environment = "")
    {
        const std::string command = environment + "'" BRIGHTMOOR_PROGRAM "' --headless --writable '" + dir
            + "' --config '" + dir + "config.json' --script '" + script + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            output += static_cast<char>(c);
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
#endif

    std::unique_ptr<testsupport::TestServer> mServer;
};
