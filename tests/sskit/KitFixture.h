#pragma once

#include "engine/platform/Application.h"
#include "engine/scene/Layer.h"
#include "engine/testing/HarnessTest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sskittest {

// Runs one empty scene with a layer named "stage" for the players.
class KitApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A running stage and a resource tree in the test's writable directory.
class KitFixture : public engine::testing::HarnessTest {
protected:
    std::unique_ptr<engine::Application> createApplication() override { return std::make_unique<KitApp>(); }

    engine::Node* stage() { return find("stage"); }
    uint64_t totalFrames() const;
    // <writable>resource/<relative>, folders made on the way.
    std::string resourcePath(const std::string& relative) const;
    void writeResource(const std::string& relative, const std::string& text) const;
    void writePicture(const std::string& relative, int w, int h) const;
    // A data file with one animation of the given frame count and fps over pictures that are
    // written too (6 x 4 pixels each).
    void writeAnimation(const std::string& ssbp, const std::string& name, int frames, float fps,
                        const std::vector<std::string>& pictures) const;
};

} // namespace sskittest
