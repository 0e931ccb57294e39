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

inline GachaAnimationLayer* single(engine::testing::Harness& h)
{
    return dynamic_cast<GachaAnimationLayer*>(h.tryFind(kSingle));
}

inline int singleState(engine::testing::Harness& h)
{
    GachaAnimationLayer* layer = single(h);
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
inline ::testing::AssertionResult watchToPanel(engine::testing::Harness& h)
{
    if (singleState(h) < 0)
        return ::testing::AssertionFailure() << "no presentation\n" << h.dumpTree();
    if (singleState(h) == GachaAnimationLayer::START)
        touchScreen(h);
    if (!waitFor(
            h, [&] { return singleState(h) == GachaAnimationLayer::REVEALED; }, 5))
        return ::testing::AssertionFailure() << "never revealed: state " << singleState(h);
    touchScreen(h);
    if (singleState(h) != GachaAnimationLayer::PANEL)
        return ::testing::AssertionFailure() << "no panel: state " << singleState(h);
    return ::testing::AssertionSuccess();
}

} // namespace presentation
