/*
 * Plays the season change as two score counts and then opens the ladder. Init works out the last
 * and the reset score with their arenas, starts ShowMotion and clears the stored reward. The
 * motion counts from 0 to the season's best score, waits for mNextStep, then counts to the
 * league's base point and reveals the exit button. mSkip and mNextStep link the skip button, the
 * clip's end and the waiting coroutine. Close stops whatever still runs and passes both arenas and
 * onFinish to the ladder.
 */
#include "Scripts/UI/League/LeagueResetUI.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kResetCountSound = "upgradeStatUp";

// The behaviour of the application context (its scene object made on first use): the reset's routines
// run there, not on the layer.
Host::Component* LeagueResetContextBehaviour()
{
    Host::Scene& scene = Host::World::Current().GetScene();
    Host::SceneObject* context = scene.Find("ApplicationContext");
    if (context == nullptr)
        context = &scene.CreateObject("ApplicationContext");
    return &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LEmptyComponent>(
        *context);
}

std::string LeagueResetLevelName(const std::shared_ptr<ArenaData>& arena)
{
    return std::string(
        OstrelLib::LEnum<LeagueLevel>::ToString(arena != nullptr ? arena->leagueLevel : LeagueLevel::none));
}

}  // namespace

LeagueResetUI::LeagueResetUI() = default;

LeagueResetUI::LeagueResetUI(const LeagueResetUI& other) : Cloneable(other) {}

// The routines run on the context's behaviour, which can outlive this layer; one left running
// would go on using members of a destroyed object.
LeagueResetUI::~LeagueResetUI()
{
    mResetMotionRoutine.Stop();
    mCalcScoreRoutine.Stop();
}

void LeagueResetUI::Init(Nimbra::NimbraDatayard* parent, const std::string& seasonReward,
                         std::function<void()> onFinish)
{
    // 1.
    mOnFinish = std::move(onFinish);
    // A repeated Init must not leave the earlier motion running on the new scores and flags.
    mResetMotionRoutine.Stop();
    mCalcScoreRoutine.Stop();
    mSkip = false;
    mNextStep = false;
    if (Host::SceneObject* rankPoint = Owner().Find("Rank_Point"))
        mTickScaler = rankPoint->GetComponent<OstrelLib::Engine::LTickScaler>();
    // Also reached when Rank_Point was found but carries no tick scaler; if none turns up, the
    // count runs without ticks.
    if (mTickScaler.Get() == nullptr) {
        for (OstrelLib::Engine::LTickScaler* scaler :
             Owner().GetComponentsInChildren<OstrelLib::Engine::LTickScaler>(true)) {
            if (scaler->Owner().Name() == "Rank_Point") {
                mTickScaler = scaler;
                break;
            }
        }
    }

    // 2.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    // With nothing to publish to, no motion starts, and onFinish stays in mOnFinish until Close.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<LeagueResetUI> self = this;
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (LeagueResetUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    Nimbra::BindAction(node, "Skip", *this, &LeagueResetUI::OnSkipButton);
    node.Set("IsShowExitButton", false);

    // 3. Without a league for the score there is no base point: the score stays and the ladder opens on
    // the faction's own arena.
    mScore = SeasonRewardParts::Score(SeasonRewardParts::Split(seasonReward).Best);
    const std::shared_ptr<ArenaData> league = LeagueUtil::FindLeagueArena(mScore);
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const ArenaType factionArena = faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
    mLastArena = league != nullptr ? league->arena : factionArena;
    // A score of 1234 in a league with base point 1000 resets to 1000. The league is then looked
    // up again for 1000, so the reset arena and level name belong to the reset score.
    mResetScore = league != nullptr ? league->leagueBasePoint : mScore;
    const std::shared_ptr<ArenaData> resetLeague =
        league != nullptr ? LeagueUtil::FindLeagueArena(mResetScore) : nullptr;
    mResetArena = resetLeague != nullptr ? resetLeague->arena : mLastArena;
    node.Set("Score", mScore);
    node.Set("LastLeagueLevel", LeagueResetLevelName(league));
    node.Set("ResetLeagueLevel", LeagueResetLevelName(resetLeague));

    // 4.
    mResetMotionRoutine.Start(LeagueResetContextBehaviour(), ShowMotion(mScore, mResetScore));

    // 5.
    if (const auto& local = GetLocalData()) {
        if (PerFactionData* data = local->CurrFactData(LobbyUtil::LobbyFaction())) {
            data->SeasonReward.clear();
            local->Save();
        }
    }
}

Host::Routine LeagueResetUI::ShowMotion(int32_t lastScore, int32_t resetScore)
{
    co_yield ShowCurrentSeasonMotion(lastScore);
    co_yield ShowResetMotion(lastScore, resetScore);
}

Host::Routine LeagueResetUI::ShowCurrentSeasonMotion(int32_t lastScore)
{
    PublishScore(0);
    if (mDatayard.Get() != nullptr)
        mDatayard->Set("SubTitle", TextOrId("SeasonRank.Profile.NowSeasonInfo_1"));
    mCalcScoreRoutine.Start(LeagueResetContextBehaviour(), PlayCalcStat(0, lastScore, false));
    // The clip's end stands in for the first press: after it one press moves on, while during the
    // clip it takes two.
    PlayClip(CurrentSeasonClip, [this] {
        mAni.reset();
        mSkip = true;
    });
    while (!mNextStep)
        co_yield nullptr;
    // Both flags are cleared so that presses from the first motion do not carry over into the
    // second.
    mSkip = false;
    mNextStep = false;
}

Host::Routine LeagueResetUI::ShowResetMotion(int32_t lastScore, int32_t resetScore)
{
    mInResetMotion = true;
    PublishScore(lastScore);
    if (mDatayard.Get() != nullptr)
        mDatayard->Set("SubTitle", TextOrId("SeasonRank.SeasonReset.Info_3"));
    mCalcScoreRoutine.Start(LeagueResetContextBehaviour(), PlayCalcStat(lastScore, resetScore, true));
    // The exit button follows the clip's end, not the count's; without a clip player it appears at
    // once.
    PlayClip(ResetClip, [this] {
        mAni.reset();
        if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
            node->Set("IsShowExitButton", true);
            node->PropagateChanges(true);
        }
    });
    co_return;
}

Host::Routine LeagueResetUI::PlayCalcStat(int32_t startScore, int32_t targetScore, bool reverse)
{
    // Checked before the sound starts, so a popup that is already closing does not set it going.
    if (IsClosing())
        co_return;
    LobbyUtil::PlayUISound(kResetCountSound);
    float elapsed = 0;
    int32_t value = startScore;
    // The body runs once even for equal scores. From 1500 down to 1000, t = 0.5 shows 1250.
    // Rounding can end the loop before t reaches 1: counting from 0 to 100, 99.6 already shows as
    // 100.
    do {
        elapsed += GetWorld().DeltaTime();
        const float t = std::clamp(elapsed / CalcStatSec, 0.0f, 1.0f);
        value = OstrelLib::LMath::Round(static_cast<float>(startScore) +
                                        static_cast<float>(targetScore - startScore) * t);
        PublishScore(value);
        if (OstrelLib::Engine::LTickScaler* scaler = mTickScaler.Get())
            scaler->Tick();
        co_yield nullptr;
    } while (reverse ? value > targetScore : value < targetScore);
    // Lands on the exact target even when the loop left after one frame because the scores run
    // against the direction given by reverse.
    PublishScore(targetScore);
    LobbyUtil::StopUISound(kResetCountSound, 0);
}

void LeagueResetUI::PlayClip(const char* clipName, std::function<void()> onEnd)
{
    const auto players = Owner().GetComponentsInChildren<Host::ClipPlayer>(true);
    // The callback must run even without a player, since it sets mSkip or reveals the exit button.
    if (players.empty()) {
        onEnd();
        return;
    }
    mAni = SkippableAnimation::Play(*players.front(), clipName, *LeagueResetContextBehaviour(),
                                    std::move(onEnd));
}

void LeagueResetUI::PublishScore(int32_t score)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("Score", score);
        node->PropagateChanges(true);
    }
}

// The first press only sets mSkip; the next sets mNextStep, which ShowCurrentSeasonMotion polls
// once a frame.
void LeagueResetUI::OnSkipButton()
{
    if (!mSkip)
        mSkip = true;
    else
        mNextStep = true;
}

void LeagueResetUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    mResetMotionRoutine.Stop();
    mCalcScoreRoutine.Stop();
    mAni.reset();
    // A count stopped midway does not reach its own StopUISound, so the sound is ended here.
    LobbyUtil::StopUISound(kResetCountSound, 0);
    LUILayerBase::Close(immediate);
    // Held in a local so that it goes one way only: run below when no ladder opens, else moved
    // into the ladder's Init.
    std::function<void()> onFinish = std::exchange(mOnFinish, {});
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    ArenaInfoUI* ladder = manager != nullptr ? manager->AddLayer<ArenaInfoUI>("Arena_Info") : nullptr;
    if (ladder == nullptr) {
        if (onFinish)
            onFinish();
        return;
    }
    ladder->Init(lobby != nullptr ? lobby->Datayard() : nullptr,
                 lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::LobbyFaction(), mResetArena,
                 mLastArena, std::move(onFinish));
}

}  // namespace Torka
