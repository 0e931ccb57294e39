#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's flags.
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
    // PNG written with what the screen shows when the run stops; empty when not asked for.
    const std::string& getScreenshot() const { return mScreenshot; }
    // Window size against the design size; none means fit the screen.
    std::optional<float> getWindowScale() const { return mWindowScale; }
    // A file of steps played into the run (see ScriptRunner); empty when not given.
    const std::string& getScript() const { return mScript; }
    // The seed of the program's random source, for runs that must repeat; none: a fresh one.
    std::optional<uint32_t> getSeed() const { return mSeed; }
    // With a seed, makes it the source of every random draw of the run; without, does nothing.
    void applySeed() const;
    const std::string& getError() const { return mError; }

    static std::string usage();
    // ${XDG_DATA_HOME:-$HOME/.local/share}/brightmoor/ (see FileUtils::getDefaultWritablePath);
    // "" when there is no absolute home folder.
    static std::string defaultWritable();

private:
    bool fail(const std::string& reason);

    bool mHeadless = false;
    bool mHelp = false;
    std::string mWritable;
    std::optional<double> mSeconds;
    std::string mConfig;
    std::string mScreenshot;
    std::string mScript;
    std::optional<float> mWindowScale;
    std::optional<uint32_t> mSeed;
    std::string mError;
};
