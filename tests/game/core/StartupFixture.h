#pragma once

#include "CoreFixture.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include "ResManage.h"
#include "ResServer.h"
#include "UD.h"

#include "engine/base/TaskQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Configuration.h"
#include "engine/render/PressCheck.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The start-up hub run through the Director against a loopback resource server whose files
// the test writes: "version.php" (the version answer) and "brask_android/NAME.zip".
class StartupFixture : public CoreFixture {
protected:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override
    {
        CoreFixture::SetUp();
        // The package's pictures and font, when the build made them.
        if (const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR"))
            if (std::filesystem::exists(std::string(package) + "/assets/data"))
                engine::FileUtils::getInstance()->setPackageRoot(std::string(package) + "/assets/");
        // The design screen the launch sets, so the layers lay out as on a phone.
        engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        std::filesystem::create_directories(mRoot.file("brask_android"));
        mServer = std::make_unique<testsupport::TestServer>(mRoot.path());
        auto& config = engine::Configuration::getInstance();
        config.setString("resource_server", mServer->url("/"));
        config.setString("terms_server", mServer->url(""));
        UD::saveInt("AgreementYes", 1);
    }

    void TearDown() override
    {
        engine::Director::getInstance()->purge();
        engine::HttpClient::destroyInstance();
        mServer.reset();
    }

    void serveAnswer(const std::string& body) const { writeServed("version.php", body); }

    void serveVersion(const std::string& version, const std::vector<std::string>& archives,
        const std::string& date = "1000", const std::string& appver = "1") const
    {
        std::string list;
        for (const std::string& name : archives)
            list += (list.empty() ? "\"" : ",\"") + name + "\"";
        serveAnswer("{\"version\":\"" + version + "\",\"appver\":\"" + appver + "\",\"date\":\"" + date
            + "\",\"resource\":[" + list + "]}");
    }

    // Names ending in "/" become folder entries; entries keep the order given.
    void serveZip(const std::string& name, const Entries& entries) const
    {
        const std::string path = mRoot.file("brask_android/" + name + ".zip");
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [entry, data] : entries) {
            if (!entry.empty() && entry.back() == '/') {
                ASSERT_GE(zip_dir_add(archive, entry.c_str(), ZIP_FL_ENC_UTF_8), 0) << entry;
                continue;
            }
            zip_source_t* source = zip_source_buffer(archive, strdup(data.c_str()), data.size(), 1);
            ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << entry;
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    void writeServed(const std::string& relative, const std::string& data) const
    {
        std::filesystem::path path = mRoot.file(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << data;
    }

    engine::Scene* startHub()
    {
        engine::Scene* scene = ResManage::createScene();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
        return scene;
    }

    // One frame after the background transfers have delivered.
    void frame()
    {
        engine::BackgroundTasks::getInstance().waitIdle();
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    void advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            frame();
    }
    bool runUntil(const std::function<bool()>& done, double seconds = 10)
    {
        for (double t = 0; t < seconds && !done(); t += 1.0 / 60)
            frame();
        return done();
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // The first child of parent that is a T; null also without a parent.
    template <class T> static T* childOf(engine::Node* parent)
    {
        if (!parent)
            return nullptr;
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }
    static ResManage* hub() { return childOf<ResManage>(running()); }
    static ResServer* updater() { return childOf<ResServer>(hub()); }
    static engine::Node* errorPopup()
    {
        ResServer* layer = updater();
        return layer ? layer->getChildByName("resManagePopup") : nullptr;
    }
    static std::string loadingText()
    {
        ResServer* layer = updater();
        auto* label = layer ? layer->getChildByName<engine::Label*>("tagLoadingText") : nullptr;
        return label ? label->getString() : "";
    }

    // A tap at the middle of a node, in the running scene, only where a player could press
    // it (a test failure and no touch otherwise).
    static void tap(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        std::string why;
        if (!engine::render::PressCheck::isPressable(node, &why)) {
            ADD_FAILURE() << "cannot press " << engine::NodePath::pathOf(running(), node) << ": " << why;
            return;
        }
        tapCovered(node);
    }
    // The same touch where a player could not make it: hidden, covered or off screen.
    static void tapCovered(engine::Node* node)
    {
        const engine::Vec2 at = engine::render::PressCheck::getCentre(node);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::Touch::Phase::BEGAN, 1, at, running());
        dispatcher->dispatchTouch(engine::Touch::Phase::ENDED, 1, at, running());
    }

    std::string resource(const std::string& relative) const { return writable() + "resource/" + relative; }

    testsupport::TempDir mRoot { "resserver" };
    std::unique_ptr<testsupport::TestServer> mServer;
};
