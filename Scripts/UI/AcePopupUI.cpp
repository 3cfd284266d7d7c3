#include "Scripts/UI/AcePopupUI.h"

#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"

#include <map>
#include <memory>
#include <utility>

namespace Torka {

namespace {

// The season whose refresh each faction's banned card already had: the server may keep the card, and the
// gate must not send again for it until the season moves on.
std::map<Faction, int32_t>& BanRefreshedSeasons()
{
    static std::map<Faction, int32_t> seasons;
    return seasons;
}

Faction LobbyFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}

void Run(const AcePopupUI::Action& action)
{
    if (action)
        action();
}

}  // namespace

void AcePopupUI::SendAceRefreshPacket(Action onSuccess, Action onError, Action onFinish)
{
    const Faction faction = LobbyFaction();
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        Run(onFinish);
        LobbyFunc::UnblockUI();
        return;
    }
    auto finish = std::make_shared<Action>(std::move(onFinish));
    // onFinish runs after the answer is applied (or the error shown), so the next queued action sees the
    // refreshed account; the request's finally callback runs before either.
    comm->Send<S_RefreshAce>(
        "AceRefresh", C_RefreshAce{faction},
        [onSuccess = std::move(onSuccess), finish, faction](const S_RefreshAce& reply, const std::any&) {
            if (reply.Account != nullptr) {
                AccountExt::ApplyToTorkaAccount(reply.Account);
                const auto found = reply.Account->Factions.find(faction);
                if (found != reply.Account->Factions.end() && found->second != nullptr &&
                    found->second->AceInfo.HaveBanCard())
                    BanRefreshedSeasons()[faction] = AceInfo::GetSeason();
            }
            Run(onSuccess);
            Run(*finish);
            LobbyFunc::UnblockUI();
        },
        [onError = std::move(onError), finish](int32_t /*code*/, const std::any&) {
            LobbyUtil::ShowGenericError();
            Run(onError);
            Run(*finish);
            LobbyFunc::UnblockUI();
        });
}

bool AcePopupUI::CheckAceRefresh(Action onSuccess, Action onError, Action onFinish)
{
    const std::shared_ptr<Account>& account = GetAccount();
    const Faction faction = LobbyFaction();
    const AccountFaction* data = nullptr;
    if (account != nullptr)
        if (const auto found = account->Factions.find(faction); found != account->Factions.end())
            data = found->second.get();
    if (data != nullptr && BattleUtil::IsAceOpened(data)) {
        const int32_t season = AceInfo::GetSeason();
        const int32_t ownSeason = data->AceInfo.Season;
        const bool banned = data->AceInfo.HaveBanCard();
        const auto refreshed = BanRefreshedSeasons().find(faction);
        const bool banRefreshed = refreshed != BanRefreshedSeasons().end() && refreshed->second == season;
        if (ownSeason < season || (banned && !banRefreshed)) {
            SendAceRefreshPacket(std::move(onSuccess), std::move(onError), std::move(onFinish));
            return true;
        }
    }
    Run(onFinish);
    return false;
}

void AcePopupUI::Reset()
{
    BanRefreshedSeasons().clear();
}

}  // namespace Torka
