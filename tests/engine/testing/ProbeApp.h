#pragma once

#include "engine/platform/Application.h"

// The harness tests' application: runs one ProbeLayer scene.
class ProbeApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
