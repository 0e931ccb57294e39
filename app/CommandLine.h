#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's flags. Later start-up work adds --script, --screenshot and --window-scale here.
class CommandLine {
public:
    // False (with the reason in getError()) on an unknown flag or a missing or bad value.
    bool parse(const std::vector<std::string>& args);
    bool parse(int argc, char** argv);

    bool isHeadless() const { return mHeadless; }
    bool wantsHelp() const { return mHelp; }
    // Empty when not given: the default writable directory is used.
    const std::string& getWritable() const { return mWritable; }
    // Simulated seconds after which the program stops; none means run until the end.
    std::optional<double> getSeconds() const { return mSeconds; }
    const std::string& getConfig() const { return mConfig; }
    const std::string& getError() const { return mError; }

    static std::string usage();
    // ${XDG_DATA_HOME:-$HOME/.local/share}/brightmoor/
    static std::string defaultWritable();

private:
    bool fail(const std::string& reason);

    bool mHeadless = false;
    bool mHelp = false;
    std::string mWritable;
    std::optional<double> mSeconds;
    std::string mConfig;
    std::string mError;
};
