#pragma once

#include "Common.h"

#include "engine/scene/Layer.h"
#include "engine/ui/EditBox.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class LayerColor;
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

struct ArenaReward;

// The arena: one screen in its daily (1), weekly (2) or PVP (3) kind, chosen by
// Common::mArenaMode before it is built. In the current period it uploads the score, shows
// frame, tabs and footer under a cover while four rankings load; after a period has ended it
// shows the last period's result and reward, then starts the kind afresh.
// Ranking completions reach the screen only through a weak reference: once it is gone they do
// nothing, and once it has been left they only count and uncover.
class Arena : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    // A new scene named "Arena" holding a new arena screen.
    static engine::Scene* createScene();
    static Arena* create();

    ~Arena() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;

    // The PVP name box (Arena.cpp's neighbour ArenaPanels.cpp).
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    // Frame and background, footer with the kind tabs (Arena.cpp).
    void setBG();
    void setFooter();

    // Periods and the rollover (ArenaRollover.cpp).
    long getStartTime();
    long getEndTime(long start);
    std::string getPeriod(bool previous);
    bool checkPeriod();
    void checkLastWeekRanking();
    void setRankingResultLayer(std::string period, int round, int oldRank);
    void setPVPRankingResultLayer(std::string period, int point, int win, int oldRank);
    void resetArena();

    // Tickets: the strip, its clock and the recovery popup (ArenaTickets.cpp).
    void setStamina();
    void updateStamina(float dt);
    void setStaminaConfirmationPopup();

    // Battle entry and the restart popup (ArenaEntry.cpp).
    void setBattleButtons(int stamina);
    void setRestartConfirmationPopup(int charaID);

    // Header (ArenaHeader.cpp), line-ups (ArenaLineUp.cpp) and party (ArenaPartyIcons.cpp).
    void setHeader();
    void setEnemyCharacters();
    void setVsIcon();
    void setUserCharaIcons();
    void setPVPEnemyCharacters();

    // Ranking panels (ArenaPanels.cpp).
    void setRewardLayer();
    void setPVPRankingLayer();

    // A typed PVP name is cut to this many bytes.
    static constexpr std::size_t MAX_NAME_BYTES = 32;
    static constexpr int OVERLAY_Z = 109;

private:
    using RankingResult = Common::RankingResult;
    // Runs after the shared completion step, only while the screen has not been left.
    using Completion = std::function<void(Arena* arena, RankingResult result)>;

    Arena() = default;

    // A column of the player's row, 0 when the row or the column is missing.
    static int userParameter(const char* column);

    void recoverTickets();

    // The PVP header's change button: the other opponent, in a new arena.
    void changeOpponent();
    // The HP rows of the kind's current line-up set full, ids 1 up, in one transaction; an
    // entry whose HP cannot be found is logged and left out. False when the write failed.
    static bool fillEnemyHp();
    // From a round whose enemies are all down to the next one, then a new arena; false (the
    // round as it was) when that could not be written.
    bool advanceRound(int round);
    // A character's standing figure at half size on the screen.
    engine::Node* addCharacter(const std::string& animationId, const engine::Vec2& position, const std::string& name);
    // The PVP board in the auto button's place: name, name box and record.
    void addPVPBoard(engine::Node* layer, const engine::Vec2& position);
    void startBattle();
    void startAutoBattle();
    // Books the loss and takes a point (not below 0) before a PVP fight; true when written.
    static bool bookPVPStart();

    // One ranking load of kind: counts it, and on completion counts it done, lifts the cover
    // when every load is in, and runs then unless the screen is gone or has been left.
    void loadRanking(int kind, Completion then);
    // A new arena without a transition: now when the entering transition has finished, else
    // 0.01 s after it.
    void reload();
    void onTabCompleted(int kind, RankingResult result);
    // Sends the PVP record, the party and the name ("UserName", else text 124) again.
    void uploadPVPEntry();
    void onPVPLoaded();
    // The result popup both kinds share; right is the round or point text.
    void showResultLayer(const std::string& period, int oldRank, const std::string& right,
                         const ArenaReward& reward);
    void claimReward(const ArenaReward& reward);
    // After a failed rollover load: a way back home.
    void showBackFooter();
    // "frame_footer.png" with the back button; back runs on touch end after "se_touch".
    engine::Sprite* addFooter(engine::Node* parent, const std::function<void()>& back);

    bool mExitFlag = false;
    bool mTransitionFinishedFlag = false;
    bool mReloadFlag = false;
    int mNextStaminaTime = 0;
    bool mPVPLoadedFlag = false;
    int mRankingLoadCount = 0;
    int mRankingDoneCount = 0;
};
