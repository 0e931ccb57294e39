#include "battle/Battle.h"

#include "battle/SkillResolution.h"

#include "engine/time/Actions.h"
#include "sskit/Player.h"

using namespace engine;

namespace {

// The older scene keeps who inflicted status 1, and its comment box stands lower.
class BattleScene final : public SkillResolution::SceneOf<Battle> {
public:
    using SceneOf::SceneOf;
    SkillResolution::Sheet sheet(int side, int index) override
    {
        SkillResolution::Sheet sheet = SceneOf::sheet(side, index);
        sheet.status1Source = side == SkillResolution::SIDE_ENEMY
            ? &mScene.mEnemyCharaStatus1Source[index]
            : &Common::getInstance()->mUserCharaStatus1Source[index];
        return sheet;
    }
    void showCommentBox(const std::string& text) override { mScene.showSkillComment(text); }
};

} // namespace

void Battle::ssCallbackAttackEnd(ss::Player* player)
{
    if (!player)
        return;
    BattleScene scene(*this);
    SkillResolution::resolve(scene, player, 0, SkillResolution::OlderScene);
    // Should the body go before its run back ends (an enemy killed by its own reflected hit),
    // the clock must still run on: the end step follows the run's time from the layer too.
    const int tag = player->getTag();
    runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([this, tag] {
        const bool isParty = tag < TAG_ENEMY_BODY;
        ssCallbackRunBackEnd(
            dynamic_cast<ss::Player*>(getChildByTag(tag)), isParty, isParty ? tag : tag - TAG_ENEMY_BODY);
    }),
        nullptr));
}
