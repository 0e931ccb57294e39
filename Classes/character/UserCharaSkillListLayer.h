#pragma once

#include "engine/scene/Layer.h"

// The skill list of an owned character's kind, every entry above its level covered. An id
// without a user_character row shows an empty list.
class UserCharaSkillListLayer : public engine::Layer {
public:
    static UserCharaSkillListLayer* create(int userCharaId);
    ~UserCharaSkillListLayer() override;
    bool init(int userCharaId);
    using engine::Layer::init;
};
