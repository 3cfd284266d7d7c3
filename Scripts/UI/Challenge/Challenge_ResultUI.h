// The result screens that close a challenge battle: the layer of the defense, total-war and deck modes
// (Challenge_ResultUI) and, on the same base, the tank-ace result. The match flow opens them after the
// battle; the account to return with is the match flow's or is loaded here ("LoadAccount"), and "Close"
// hands it back once the result clip has ended.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/MatchUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattlePlayer;
class ClientBattleRenderer;
class SkippableAnimation;
struct Account;
struct ChallengeData;

// What the challenge result screens share: the binding node with the player's keys, "Close" and
// "Skip"; the account, loaded when the match flow brought none, with the reward crate of the completed
// challenge; the skippable "Challenge_Result" clip, at whose end the battle's HUD is hidden.
class ChallengeResultLayer : public OstrelLib::Engine::LUILayerBase, public IMatchResultUI
{
public:
    // The binding node, the player's keys, "Close" and "Skip"; keeps the renderer, the account given and
    // the result; without an account it is loaded; then the mode's own result.
    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player, const BattleResult& result,
              std::shared_ptr<Account> newAccount) override;
    // Plays "Challenge_Result"; at its end the mode's own step, then the battle's HUD is hidden.
    void ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish) override;
    BattleResult GetUpgradedResult() const override { return mBattleResult; }

    // "Skip": to the clip's end while it runs.
    void OnSkip();
    // "Close": nothing while the clip runs; the waiting notice while the account is loading; else the
    // layer closes and onFinish gets the account.
    void OnCloseButton();
    void OnBackButton() override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool ClipRunning() const { return mAnim != nullptr; }
    // The account to return with, none while "LoadAccount" is outstanding.
    const std::shared_ptr<Account>& ResultAccount() const { return mAccount; }

protected:
    ChallengeResultLayer() = default;
    ChallengeResultLayer(const ChallengeResultLayer& other) : LUILayerBase(other) {}

    // The player's keys ("UserFaction" ... "UserHaveTorkaPass") and the screen's own static keys.
    virtual void PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player);
    // The mode's keys and sound, from the renderer's room setting.
    virtual void InitModeResult(const BattlePlayer* player) = 0;
    // When the result clip has ended, before the HUD is hidden.
    virtual void OnResultClipEnded() {}

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAnim;
    std::shared_ptr<Account> mAccount;
    std::function<void(std::shared_ptr<Account>)> mOnFinish;
    // The battle's renderer, kept while the result shows.
    const ClientBattleRenderer* mRenderer = nullptr;
    BattleResult mBattleResult;
    std::shared_ptr<const ChallengeData> mChallengeData;
    // The commander category published as "UserCategory": the faction whose challenge is shown.
    std::string mCategory;

private:
    void RefreshAccount();
    // The reward crate of the completed challenge, from a loaded account only.
    void RefreshReward();
};

class Challenge_ResultUI : public Host::Cloneable<Challenge_ResultUI, ChallengeResultLayer>
{
public:
    L_UI_LAYER(Challenge_ResultUI)

    // Defense: the stage reached is 5 while the attackers took fewer than three points, else the HUD's
    // challenge step less one, within 0 to 5.
    static constexpr int32_t DefenseTotalStage = 5;
    static constexpr int32_t DefenseLostScore = 3;

protected:
    // The player's keys and "IsReplayMode".
    void PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player) override;
    // "ChallengeMode"; defense: "BattleTime" and "StageNum"; the outcome's sound.
    void InitModeResult(const BattlePlayer* player) override;
    // Total war: the player's medals under "UserMedalAnchor".
    void OnResultClipEnded() override;

private:
    // The room setting's challenge mode.
    ChallengeMode mMode = ChallengeMode::none;
};

}  // namespace Torka
