#pragma once

#include <string>

// A mission's next reward level: what the mission list shows and the home screen counts.
// Read anew on every call from table `mission` and the level table "mission/mission_%d".
class MissionState {
public:
    static MissionState read(int missionId);

    int progress = 0;
    // " -" and "-" when every level is claimed or the mission cannot be read.
    std::string needed = " -";
    std::string reward = "-";
    bool claimable = false;
};
