#pragma once

#include "engine/platform/Application.h"

// Stands in for the game's start-up until it lands: two screens and a fade between them.
class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
