/*
 * Turns a text script into steps and plays them from inside the frame loop. load reads the file
 * and hands its text to parse; nextFrame then takes a frame from the inner source and either
 * counts down a wait or starts steps through begin, sending at most one queued touch a frame.
 * mNext, mWaitLeft and mPerFrame together hold the place in the script, and a step starts only
 * when no wait or touch is pending. A step that fails during play is logged and counted, and the
 * script goes on.
 */
#include "ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/PressCheck.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kTag = "script";
// Frame lengths are floats; a wait may end a hair early rather than a frame late.
constexpr double kEpsilon = 1e-6;

// The whole word has to be one finite number: "12x" leaves strtod at the "x", "1e999" sets errno,
// and "inf" and "nan" are caught by isfinite. errno is cleared first because strtod never resets
// it on success.
bool parseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(out);
}

// One script word and the arguments parse demands for it. A new step needs a row here and a case
// in begin, which reads the numbers by position.
struct Grammar {
    const char* word;
    ScriptRunner::Step::Kind kind;
    int numbers;    // how many numbers follow
    bool takesText; // one word of text follows instead
    bool lastIsSeconds; // the last number is a duration (not negative)
};

constexpr Grammar kGrammar[] = {
    { "wait", ScriptRunner::Step::Kind::WAIT, 1, false, true },
    { "tap", ScriptRunner::Step::Kind::TAP, 2, false, false },
    { "tap-node", ScriptRunner::Step::Kind::TAP_NODE, 0, true, false },
    { "drag", ScriptRunner::Step::Kind::DRAG, 5, false, true },
    { "background", ScriptRunner::Step::Kind::BACKGROUND, 0, false, false },
    { "foreground", ScriptRunner::Step::Kind::FOREGROUND, 0, false, false },
    { "screenshot", ScriptRunner::Step::Kind::SCREENSHOT, 0, true, false },
};

} // namespace

std::optional<std::vector<ScriptRunner::Step>> ScriptRunner::parse(const std::string& script, std::string* error)
{
    std::vector<Step> steps;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being read. Lines count from 1,
    // with blank and comment lines included.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        // Tests the first word, so an indented "#" line is skipped too. A "#" after a step is an
        // argument like others: "wait 1 # pause" has four words where two are wanted, and is
        // refused.
        if (parts.empty() || parts[0][0] == '#')
            continue;
        const Grammar* grammar = nullptr;
        for (const auto& g : kGrammar) {
            if (parts[0] == g.word)
                grammar = &g;
        }
        if (!grammar)
            return fail("unknown step \"" + parts[0] + "\"");
        Step step;
        step.kind = grammar->kind;
        step.line = number;
        // Counts the step's own word: drag wants 1 + 5 = 6 parts, tap-node 1 + 1 = 2. The exact
        // match keeps the parts[1 + i] reads below in range, and also means that a path or file
        // name cannot contain a space.
        std::size_t wanted = 1 + grammar->numbers + (grammar->takesText ? 1 : 0);
        if (parts.size() != wanted)
            return fail(std::string(grammar->word) + " takes " + std::to_string(wanted - 1) + " argument(s)");
        if (grammar->takesText)
            step.text = parts[1];
        for (int i = 0; i < grammar->numbers; ++i) {
            double value = 0;
            if (!parseNumber(parts[1 + i], value))
                return fail("\"" + parts[1 + i] + "\" is not a number");
            step.numbers.push_back(value);
        }
        // back() needs at least one number, so lastIsSeconds may be set only in rows that take
        // some. Zero is allowed.
        if (grammar->lastIsSeconds && step.numbers.back() < 0)
            return fail("a duration cannot be negative");
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<std::vector<ScriptRunner::Step>> ScriptRunner::load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto steps = parse(text.str(), &why);
    if (!steps && error)
        *error = path + ", " + why;
    return steps;
}

ScriptRunner::ScriptRunner(std::unique_ptr<engine::FrameSource> inner, std::vector<Step> steps, bool stopAtEnd)
    : mInner(std::move(inner))
    , mSteps(std::move(steps))
    , mStopAtEnd(stopAtEnd)
{
}

bool ScriptRunner::isFinished() const
{
    // mNext moves on when a step starts, not when it ends, so the last step may still have touches
    // queued or a wait running.
    return mNext >= mSteps.size() && mPerFrame.empty() && mWaitLeft <= kEpsilon;
}

bool ScriptRunner::nextFrame(bool animating, float& dt)
{
    // Checked before the next frame so that the last step's frame has run.
    if (mStopAtEnd && isFinished())
        return false;
    // The inner source decides first: when it ends the run, no further step is played. dt reaches
    // the caller as the inner source set it.
    if (!mInner->nextFrame(animating, dt))
        return false;
    // Frame sources give no time while the game is away; the script's clock goes on.
    double passed = animating ? dt : engine::Director::getInstance()->getAnimationInterval();
    // A wait uses up whole frames, its first one below included: "wait 1" at 60 frames a second
    // covers 60 frames, and the next step starts on the 61st.
    if (mPerFrame.empty() && mWaitLeft > kEpsilon) {
        mWaitLeft -= passed;
        return true;
    }
    // Steps that leave neither a wait nor touches behind, such as background, screenshot, "wait 0"
    // or a failed tap-node, run one after another within the same frame.
    while (mPerFrame.empty() && mWaitLeft <= kEpsilon && mNext < mSteps.size())
        begin(mSteps[mNext++]);
    if (!mPerFrame.empty()) {
        auto touch = std::move(mPerFrame.front());
        mPerFrame.pop_front();
        touch();
    } else if (mWaitLeft > kEpsilon) {
        mWaitLeft -= passed;
    }
    return true;
}

// Queues press and release as two entries, so they go out in consecutive frames. Neither is sent
// here; nextFrame sends the first in the frame that started the step.
void ScriptRunner::tapAt(float x, float y)
{
    engine::Vec2 at(x, y);
    mPerFrame.push_back([at] { engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 0, at); });
    mPerFrame.push_back([at] { engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 0, at); });
}

// Relies on parse for the number of values: n is indexed without a check, so steps built by hand
// must carry as many as their kind needs.
void ScriptRunner::begin(const Step& step)
{
    const auto& n = step.numbers;
    switch (step.kind) {
    case Step::Kind::WAIT:
        mWaitLeft = n[0];
        break;
    case Step::Kind::TAP:
        tapAt(static_cast<float>(n[0]), static_cast<float>(n[1]));
        break;
    // The node is looked up when the step starts, not when the script is loaded, so earlier steps
    // may have created it. Only its centre goes into the queued touches; they hold no pointer to a
    // node that could be gone by the release.
    case Step::Kind::TAP_NODE: {
        std::string why;
        engine::Node* node = engine::NodePath::find(engine::Director::getInstance()->getRunningScene(),
                                                             step.text, &why);
        if (!node) {
            engine::logTag(kTag, "line %d: no node at %s (%s)", step.line, step.text.c_str(), why.c_str());
            ++mFailures;
            break;
        }
        if (!engine::render::PressCheck::isPressable(node, &why)) {
            engine::logTag(kTag, "line %d: cannot tap %s: %s", step.line, step.text.c_str(), why.c_str());
            ++mFailures;
            break;
        }
        engine::Vec2 centre = engine::render::PressCheck::getCentre(node);
        tapAt(centre.x, centre.y);
        break;
    }
    case Step::Kind::DRAG: {
        engine::Vec2 from(static_cast<float>(n[0]), static_cast<float>(n[1]));
        engine::Vec2 to(static_cast<float>(n[2]), static_cast<float>(n[3]));
        double interval = engine::Director::getInstance()->getAnimationInterval();
        // With an interval of 1/60, 0.5 seconds make 30 moves, and 32 frames with press and
        // release. kEpsilon keeps a quotient a hair above 30 from becoming 31, and max gives a
        // drag of 0 seconds its one move.
        int moves = std::max(1, static_cast<int>(std::ceil(n[4] / interval - kEpsilon)));
        mPerFrame.push_back([from] { engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 0, from); });
        // Starts at 1 because the press already covers the first point; at i == moves, t is 1 and
        // the move reaches the second point before the release there.
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / moves;
            engine::Vec2 at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            mPerFrame.push_back([at] { engine::EventDispatcher::queueTouch(engine::Touch::Phase::MOVED, 0, at); });
        }
        mPerFrame.push_back([to] { engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 0, to); });
        break;
    }
    case Step::Kind::BACKGROUND:
        if (auto* app = engine::Application::getInstance())
            app->simulateBackground();
        break;
    case Step::Kind::FOREGROUND:
        if (auto* app = engine::Application::getInstance())
            app->simulateForeground();
        break;
    case Step::Kind::SCREENSHOT:
        if (!engine::render::saveScreenshot(step.text)) {
            engine::logTag(kTag, "line %d: screenshot %s not written", step.line, step.text.c_str());
            ++mFailures;
        }
        break;
    }
}
