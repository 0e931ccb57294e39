#pragma once

// Watching a gacha presentation as a player does: touches anywhere on the screen, in a spot
// where no button of the presentation lies.
#include "gacha_shop/GachaAnimationLayer.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace presentation {

const std::string kSingle = "GachaAnimationLayer[0]";
const std::string kFirstRunPopup = kSingle + "/firstRunPopup";

// path: where the presentation stands (the campaign's stands on the layer that held it).
inline GachaAnimationLayer* single(engine::testing::Harness& h, const std::string& path = kSingle)
{
    return dynamic_cast<GachaAnimationLayer*>(h.tryFind(path));
}

inline int singleState(engine::testing::Harness& h, const std::string& path = kSingle)
{
    GachaAnimationLayer* layer = single(h, path);
    return layer ? layer->getState() : -1;
}

// Bottom middle: the skip picture or the panel's empty middle, never a button.
inline void touchScreen(engine::testing::Harness& h)
{
    h.tapAt(320, 60);
    h.advance(0.05);
}

inline bool waitFor(engine::testing::Harness& h, const std::function<bool()>& done, double seconds)
{
    for (double t = 0; t < seconds; t += 0.05) {
        if (done())
            return true;
        h.advance(0.05);
    }
    return done();
}

// From wherever the single draw stands to its panel: the start skipped by a touch when it
// still plays, the opening watched to the reveal, one touch for the panel.
inline ::testing::AssertionResult watchToPanel(engine::testing::Harness& h, const std::string& path = kSingle)
{
    if (singleState(h, path) < 0)
        return ::testing::AssertionFailure() << "no presentation\n" << h.dumpTree();
    if (singleState(h, path) == GachaAnimationLayer::START)
        touchScreen(h);
    if (!waitFor(
            h, [&] { return singleState(h, path) == GachaAnimationLayer::REVEALED; }, 5))
        return ::testing::AssertionFailure() << "never revealed: state " << singleState(h, path);
    touchScreen(h);
    if (singleState(h, path) != GachaAnimationLayer::PANEL)
        return ::testing::AssertionFailure() << "no panel: state " << singleState(h, path);
    return ::testing::AssertionSuccess();
}

} // namespace presentation
