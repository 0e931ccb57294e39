#pragma once

#include <string>

namespace ss {
class Player;
}

// A character's standing figure from its animation file "ss/chara/chara%s/chara%s.ssbp".
// A missing file is no error: the placeholder figure "0" stands in.
class CharaFigure {
public:
    CharaFigure() = delete;

    // The animation id to use: id itself, or "0" when its file is not in the resource tree.
    static std::string resolveId(const std::string& id);
    // A player of id's data looping its standing animation; id must already be resolved.
    static ss::Player* createStanding(const std::string& id);
};
