// The reset of the league score after a season: the score counts up to the season's best score, then
// down to the base point of its league, and the arena ladder follows. Plays once: opening it forgets the
// season kept on the device.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class SkippableAnimation;

class LeagueResetUI : public Host::Cloneable<LeagueResetUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LeagueResetUI)
    static constexpr const char* TemplateName = "Reset_League";
    static constexpr const char* CurrentSeasonClip = "Reset_League01";
    static constexpr const char* ResetClip = "Reset_League02";
    static constexpr float CalcStatSec = 0.5f;

    LeagueResetUI();
    LeagueResetUI(const LeagueResetUI& other);
    ~LeagueResetUI() override;

    // Publishes "Score", "LastLeagueLevel", "ResetLeagueLevel", "IsShowExitButton" and binds "Close" and
    // "Skip"; starts the motion and clears the device's season. A best score below every league has no
    // base point: the count stays at the score, no league shows and the ladder opens on the faction's
    // arena.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& seasonReward,
              std::function<void()> onFinish);
    // Stops the motion, closes the layer and opens the arena ladder, which runs the finish action.
    void Close(bool immediate) override;
    // The first tap (while the first clip runs) marks it skipped, the next one moves on to the reset.
    void OnSkipButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    ArenaType LastArena() const { return mLastArena; }
    ArenaType ResetArena() const { return mResetArena; }
    int32_t Score() const { return mScore; }
    int32_t ResetScore() const { return mResetScore; }
    bool InResetMotion() const { return mInResetMotion; }

private:
    Host::Routine ShowMotion(int32_t lastScore, int32_t resetScore);
    Host::Routine ShowCurrentSeasonMotion(int32_t lastScore);
    Host::Routine ShowResetMotion(int32_t lastScore, int32_t resetScore);
    Host::Routine PlayCalcStat(int32_t startScore, int32_t targetScore, bool reverse);
    void PlayClip(const char* clipName, std::function<void()> onEnd);
    void PublishScore(int32_t score);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAni;
    Host::Ref<OstrelLib::Engine::LTickScaler> mTickScaler;
    OstrelLib::Engine::LRoutine mResetMotionRoutine;
    OstrelLib::Engine::LRoutine mCalcScoreRoutine;
    ArenaType mLastArena = ArenaType::arena_0;
    ArenaType mResetArena = ArenaType::arena_0;
    int32_t mScore = 0;
    int32_t mResetScore = 0;
    bool mSkip = false;
    bool mNextStep = false;
    bool mInResetMotion = false;
    std::function<void()> mOnFinish;
};

}  // namespace Torka
