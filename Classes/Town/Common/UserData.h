#pragma once

#include "engine/scene/Node.h"

namespace kesh {

// The town's save data. Holds nothing itself: every call reads or writes the settings store.
// Only what the start-up needs so far: whether the town was set up, and the wood.
class UserData : public engine::Node {
public:
    // Made on first use and kept for the process; null (logged) when it cannot be made.
    static UserData* getInstance();

    bool init() override;

    // Settings "init": whether the town's save data were ever set up.
    bool didInitData();
    // A new town starts with 100 wood.
    void initData();

    virtual int getWood();
    virtual void setWood(int wood);

private:
    UserData() = default;
    static UserData* sInstance;
};

} // namespace kesh
