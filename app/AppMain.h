#pragma once

#include <string>

class CommandLine;

namespace engine {
class Scene;
}

// The program's start: finds the app package from the executable's own location, prepares
// the writable directory and the configuration, then runs the application until it ends.
class AppMain {
public:
    // The process's exit status.
    static int run(const CommandLine& commandLine);

    // <exe dir>/package/assets/ when it exists, else the build's package (fixed at configure
    // time); ends in "/".
    static std::string findPackageRoot();
    // What the "scene:" line names: the scene's name, else its root layer's class.
    static std::string describeScene(const engine::Scene* scene);
};
