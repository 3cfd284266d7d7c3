/*
 * Runs the result screen of a challenge battle: the base layer handles the account, the clip and
 * closing, while the derived screen adds its mode's keys, sound and medals. Init publishes the
 * keys and, when no account was passed in, requests one whose reply may fill in the reward crate.
 * ShowResultAnimation then stores the finish callback and plays the clip. mAnim is the gate
 * between the two halves: while it is set the layer can be skipped but not closed, and once it is
 * cleared "Close" hands mAccount to the callback. Closing also waits until mAccount is set.
 */
#include "Scripts/UI/Challenge/Challenge_ResultUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <any>
#include <utility>

namespace Torka {

// ---- What the challenge result screens share

void ChallengeResultLayer::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                                const BattleResult& result, std::shared_ptr<Account> newAccount)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // The key hook runs before the category, renderer, account and result are stored, so an
    // override can rely only on its arguments and on global state.
    PublishScreenKeys(node, player);
    mCategory = player != nullptr ? player->Category() : std::string();
    node.Set("Close", Nimbra::NimbraValue::Function([this] { OnCloseButton(); }));
    node.Set("Skip", Nimbra::NimbraValue::Function([this] { OnSkip(); }));
    mRenderer = MatchScreenUtil::RendererOf(player);
    mAccount = std::move(newAccount);
    mBattleResult = result;
    if (!mAccount)
        RefreshAccount();
    // Comes last because the mode's step reads the renderer and the battle result stored above. It
    // also sets mChallengeData, without which RefreshReward shows no crate.
    InitModeResult(player);
}

void ChallengeResultLayer::PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player)
{
    MatchScreenUtil::PublishPlayer(node, "User", "", player, {});
}

void ChallengeResultLayer::RefreshAccount()
{
    // With no server connection the current account is used at once and RefreshReward is not
    // called, so the crate keys stay as they were.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        mAccount = GetAccount();
        return;
    }
    // The reply can arrive after the layer is gone, so both handlers capture this reference and
    // test it instead of using a raw pointer. Each one that finds the layer alive sets mAccount,
    // which is what lets OnCloseButton past its waiting notice.
    Host::Ref<ChallengeResultLayer> self = this;
    comm->Send<S_LoadAccount>(
        "LoadAccount", C_LoadAccount{},
        [self](const S_LoadAccount& reply, const std::any&) {
            ChallengeResultLayer* ui = self.Get();
            if (ui == nullptr)
                return;
            // A reply without an account counts as a failure: the current one is used, no reward shown.
            if (!reply.Account) {
                ui->mAccount = GetAccount();
                return;
            }
            ui->mAccount = reply.Account;
            ui->RefreshReward();
        },
        [self](int32_t /*code*/, const std::any&) {
            if (ChallengeResultLayer* ui = self.Get())
                ui->mAccount = GetAccount();
        });
}

// Each guard leaves the published keys untouched. The crate appears only if the account holds a
// status for this challenge under mCategory, that status is completed and it names a reward.
void ChallengeResultLayer::RefreshReward()
{
    if (!mAccount || !mChallengeData)
        return;
    const AccountFaction* faction = mAccount->GetFactionData(mCategory);
    if (faction == nullptr || faction->ChallengeInfo == nullptr)
        return;
    const auto& modes = faction->ChallengeInfo->ActiveMode;
    const auto status = modes.find(mChallengeData->id);
    if (status == modes.end() || !status->second.Completed() || status->second.RewardValue.empty())
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // From here the gold is hidden even if the crate or its grade has no row. In that case
    // "IsShowRewardBox" is false and the asset and name are published empty.
    node.Set("IsShowGold", false);
    std::shared_ptr<const BoxGradeData> grade;
    const auto& gameData = GetGameData();
    if (const auto box = ChallengeUtil::GetBoxData(ArenaType::none, status->second.RewardValue);
        box != nullptr && gameData != nullptr)
        if (const auto row = gameData->BoxGradeData.find(box->grade); row != gameData->BoxGradeData.end())
            grade = row->second;
    const TorkaString* strings = String();
    node.Set("IsShowRewardBox", grade != nullptr);
    node.Set("RewardBoxAsset", grade != nullptr ? "RewardBox_" + grade->boxAsset : std::string());
    node.Set("RewardBoxName", grade != nullptr && !grade->nameString.empty() && strings != nullptr
                                  ? strings->Get(grade->nameString)
                                  : std::string());
}

void ChallengeResultLayer::ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish)
{
    // The callback is only stored here. It runs from OnCloseButton, not when the clip ends.
    mOnFinish = std::move(onFinish);
    const auto ended = [this] {
        OnResultClipEnded();
        if (mRenderer != nullptr)
            if (IHud* hud = mRenderer->Hud())
                hud->Show(false);
        // Clearing mAnim is what allows OnCloseButton to proceed. Without it the screen could
        // never be closed.
        mAnim.reset();
    };
    Host::ClipPlayer* anim = MatchScreenUtil::LayerAnimation(*this);
    // With no animation the end step runs straight away, so medals, HUD and closing behave as
    // after a finished clip.
    if (anim == nullptr) {
        ended();
        return;
    }
    mAnim = SkippableAnimation::Play(*anim, "Challenge_Result", *this, ended);
}

void ChallengeResultLayer::OnSkip()
{
    if (mAnim)
        mAnim->Skip(1);
}

void ChallengeResultLayer::OnCloseButton()
{
    if (mAnim)
        return;
    if (!mAccount) {
        const TorkaString* strings = String();
        LobbyUtil::ShowNotify(strings != nullptr ? strings->WaitMessage() : std::string(), true,
                              {0, MatchScreenUtil::NoticeOffsetY, 0});
        return;
    }
    // Once: the layer is closing from here on.
    if (IsClosing())
        return;
    PlayUISound2();
    // The callback and account are moved to locals before Close, so the call afterwards touches no
    // member of the layer. The exchange also empties mOnFinish, so it cannot run twice.
    const auto onFinish = std::exchange(mOnFinish, {});
    const std::shared_ptr<Account> account = mAccount;
    Close(false);
    if (onFinish)
        onFinish(account);
}

// While the clip runs, back only skips it; a further press after the end closes the screen.
void ChallengeResultLayer::OnBackButton()
{
    if (mAnim)
        OnSkip();
    else
        OnCloseButton();
}

// ---- The defense, total-war and deck result

void Challenge_ResultUI::PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player)
{
    ChallengeResultLayer::PublishScreenKeys(node, player);
    const Simulator* simulator = GetSimulator();
    node.Set("IsReplayMode", simulator != nullptr && simulator->IsReplayMode());
}

void Challenge_ResultUI::InitModeResult(const BattlePlayer* player)
{
    // Without a room setting no mode key is published, no sound plays, and mMode stays none, which
    // also suppresses the medals at the clip's end.
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(mRenderer);
    if (setting == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mChallengeData = setting->ChallengeData();
    mMode = setting->ChallengeMode();
    // The challenge row's own mode is published when there is one, but the branches here and in
    // OnResultClipEnded test the room setting's mode.
    node.Set("ChallengeMode", static_cast<int32_t>(mChallengeData ? mChallengeData->mode : mMode));
    const int32_t my = mBattleResult.MyScore;
    const int32_t your = mBattleResult.YourScore;
    // Every mode but defense: the higher score wins. A won deck battle plays "victory" as total war does.
    const char* sound = my > your ? "victory" : my == your ? "draw" : "defeat";
    if (mMode == ChallengeMode::defense) {
        const int32_t tick = player != nullptr ? player->BM().CurrentTick() : 0;
        TorkaString* strings = String();
        const std::string pattern = strings != nullptr ? strings->SystemMessage("MinSecAfterOpen") : "";
        // Whole division drops the remainder: tick 1257 passes 125 to the formatter. Without a
        // player it is 0.
        node.Set("BattleTime", OstrelLib::LDateTime::TimeStr(tick / 10, pattern));
        // The defender holds while the attackers have not taken the main base (three points).
        if (your < DefenseLostScore) {
            node.Set("StageNum", DefenseTotalStage);
            sound = "victory";
        } else {
            IHud* hud = mRenderer != nullptr ? mRenderer->Hud() : nullptr;
            const int32_t step = hud != nullptr ? hud->GetChallengeStep() : 0;
            // A step of 4 gives stage 3 and a step of 7 is capped at 5. With no HUD the step is 0,
            // and the resulting -1 is raised to 0.
            node.Set("StageNum", std::clamp(step - 1, 0, DefenseTotalStage));
            // Once three points are lost a lead no longer wins: 4 to 3 sounds "defeat", and 3 to 3
            // sounds "draw".
            sound = my == your ? "draw" : "defeat";
        }
    }
    LobbyUtil::PlayUISound(sound, sound);
}

void Challenge_ResultUI::OnResultClipEnded()
{
    if (mMode != ChallengeMode::totalWar)
        return;
    // A layout without the anchor tag simply shows no medals.
    if (Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "UserMedalAnchor"))
        HudUtil::ShowMedalAni(mBattleResult.MyScore, *anchor, true);
}

}  // namespace Torka
