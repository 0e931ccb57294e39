#pragma once

#include "engine/platform/FrameSource.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plays a text file of steps into the running program, one a line:
//   wait S                  let S seconds pass
//   tap X Y                 touch and release at (X, Y), design coordinates (origin bottom-left)
//   tap-node PATH           tap the centre of the node at PATH below the running scene; a
//                           node a player could not press there (hidden, off screen, drawn
//                           over) is a failed step and gets no touch
//   drag X1 Y1 X2 Y2 S      touch at the first point, move to the second over S seconds, release
//   background, foreground  the application's lifecycle hooks, as the host calls them
//   screenshot FILE         write what the screen shows as a PNG
// Blank lines and lines starting with "#" are skipped. Passes another frame source through;
// each touch goes into the next frame's input queue, one touch phase per frame.
class ScriptRunner : public engine::FrameSource {
public:
    struct Step {
        enum class Kind { WAIT, TAP, TAP_NODE, DRAG, BACKGROUND, FOREGROUND, SCREENSHOT };
        Kind kind = Kind::WAIT;
        std::vector<double> numbers; // wait: S; tap: X Y; drag: X1 Y1 X2 Y2 S
        std::string text;            // tap-node: the path; screenshot: the file
        int line = 0;
    };

    // The steps of a script; none, with "line N: why" in error, when a line is malformed.
    static std::optional<std::vector<Step>> parse(const std::string& script, std::string* error = nullptr);
    // Reads and parses the file; none when it cannot be read or is malformed.
    static std::optional<std::vector<Step>> load(const std::string& path, std::string* error = nullptr);

    // stopAtEnd: the run ends after the last step (headless runs have no one to close them).
    ScriptRunner(std::unique_ptr<engine::FrameSource> inner, std::vector<Step> steps, bool stopAtEnd);

    bool nextFrame(bool animating, float& dt) override;

    bool isFinished() const;
    // Steps that could not be done (a node not found, a screenshot not written).
    int getFailures() const { return mFailures; }

private:
    // Starts the step; gestures queue their per-frame touches.
    void begin(const Step& step);
    void tapAt(float x, float y);

    std::unique_ptr<engine::FrameSource> mInner;
    std::vector<Step> mSteps;
    bool mStopAtEnd;
    std::size_t mNext = 0;
    double mWaitLeft = 0;
    std::deque<std::function<void()>> mPerFrame;
    int mFailures = 0;
};
