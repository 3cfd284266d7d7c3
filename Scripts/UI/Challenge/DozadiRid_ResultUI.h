// The result of a tank-ace run, opened by the match flow after the run: the ace, the rounds won, victory
// or defeat, and the challenge's reward crate once the server reports the challenge completed. The
// account to return with is loaded here ("LoadAccount"); "Close" hands it to the match flow.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/UI/MatchUI.h"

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

class DozadiRid_ResultUI : public Host::Cloneable<DozadiRid_ResultUI, OstrelLib::Engine::LUILayerBase>,
                           public IMatchResultUI
{
public:
    L_UI_LAYER(DozadiRid_ResultUI)

    // The binding node, the player's keys, "Close" and "Skip"; keeps the renderer, the account given and
    // the result; without an account it is loaded; then the rounds and the outcome's sound.
    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player, const BattleResult& result,
              std::shared_ptr<Account> newAccount) override;
    // Plays "Challenge_Result"; at its end the battle's HUD is hidden.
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

private:
    void RefreshAccount();
    void InitModeResult();
    // The reward crate of the completed challenge, from a loaded account only.
    void RefreshReward();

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
};

}  // namespace Torka
