#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace ss {

// One animation of a data file: how many frames, how fast, and the picture of each frame.
struct AnimeData {
    // The name as written in the data file ("chara12/stay").
    std::string name;
    int frames = 1;
    float fps = 30;
    // Absolute paths; "" for a picture that could not be found. May hold fewer pictures than
    // frames: the frames then share them in order.
    std::vector<std::string> pictures;
    // Zero when the file gives none: the player then takes its first picture's size.
    engine::Size size;

    // Index into pictures for a frame (frames spread evenly over the pictures); -1 when none.
    int pictureIndexForFrame(int frame) const
    {
        if (pictures.empty() || frames <= 0)
            return -1;
        const long long clamped = frame < 0 ? 0 : (frame >= frames ? frames - 1 : frame);
        return static_cast<int>(clamped * static_cast<long long>(pictures.size()) / frames);
    }
};

} // namespace ss
