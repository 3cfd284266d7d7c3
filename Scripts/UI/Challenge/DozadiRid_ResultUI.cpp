#include "Scripts/UI/Challenge/DozadiRid_ResultUI.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Challenge/DozadiRidIntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <any>
#include <utility>

namespace Torka {

void DozadiRid_ResultUI::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                              const BattleResult& result, std::shared_ptr<Account> newAccount)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    DozadiRidIntroUI::SetPlayerInfo(node, player, {});
    mCategory = player != nullptr ? player->Category() : std::string();
    node.Set("Close", Nimbra::NimbraValue::Function([this] { OnCloseButton(); }));
    node.Set("Skip", Nimbra::NimbraValue::Function([this] { OnSkip(); }));
    mRenderer = MatchScreenUtil::RendererOf(player);
    mAccount = std::move(newAccount);
    mBattleResult = result;
    if (!mAccount)
        RefreshAccount();
    InitModeResult();
}

void DozadiRid_ResultUI::RefreshAccount()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        mAccount = GetAccount();
        return;
    }
    Host::Ref<DozadiRid_ResultUI> self = this;
    comm->Send<S_LoadAccount>(
        "LoadAccount", C_LoadAccount{},
        [self](const S_LoadAccount& reply, const std::any&) {
            DozadiRid_ResultUI* ui = self.Get();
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
            if (DozadiRid_ResultUI* ui = self.Get())
                ui->mAccount = GetAccount();
        });
}

void DozadiRid_ResultUI::InitModeResult()
{
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(mRenderer);
    if (setting == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mChallengeData = setting->ChallengeData();
    node.Set("ChallengeMode",
             static_cast<int32_t>(mChallengeData ? mChallengeData->mode : setting->ChallengeMode()));
    node.Set("Round", mBattleResult.MyScore);
    const char* sound = mBattleResult.YourScore <= 0 ? "victory" : "defeat";
    LobbyUtil::PlayUISound(sound, sound);
}

void DozadiRid_ResultUI::RefreshReward()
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

void DozadiRid_ResultUI::ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish)
{
    mOnFinish = std::move(onFinish);
    const auto ended = [this] {
        if (mRenderer != nullptr)
            if (IHud* hud = mRenderer->Hud())
                hud->Show(false);
        mAnim.reset();
    };
    Host::ClipPlayer* anim = MatchScreenUtil::LayerAnimation(*this);
    if (anim == nullptr) {
        ended();
        return;
    }
    mAnim = SkippableAnimation::Play(*anim, "Challenge_Result", *this, ended);
}

void DozadiRid_ResultUI::OnSkip()
{
    if (mAnim)
        mAnim->Skip(1);
}

void DozadiRid_ResultUI::OnCloseButton()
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
    const auto onFinish = std::exchange(mOnFinish, {});
    const std::shared_ptr<Account> account = mAccount;
    Close(false);
    if (onFinish)
        onFinish(account);
}

void DozadiRid_ResultUI::OnBackButton()
{
    if (mAnim)
        OnSkip();
    else
        OnCloseButton();
}

}  // namespace Torka
