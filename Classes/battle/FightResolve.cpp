/*
 * Runs the shared skill resolution on the live fight through a small scene adapter, and raises
 * mWaveCleared when the result says no enemy is left.
 */
#include "battle/Fight.h"

#include "battle/SkillResolution.h"

namespace {

class FightScene final : public SkillResolution::SceneOf<Fight> {
public:
    using SceneOf::SceneOf;
    void showCommentBox(const std::string& text) override { mScene.showCommentBox(text); }
};

} // namespace

void Fight::ssCallbackAttackEnd(ss::Player* player, int panelCount)
{
    FightScene scene(*this);
    if (SkillResolution::resolve(scene, player, panelCount, SkillResolution::LiveScene)
        == SkillResolution::Result::NoEnemyLeft)
        mWaveCleared = true;
}
