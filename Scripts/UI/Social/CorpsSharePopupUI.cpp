#include "Scripts/UI/Social/CorpsSharePopupUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/LobbyUtil.h"

namespace Torka {

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const DeckData& deck)
{
    std::string cards;
    if (deck.Cards)
        for (const std::string& id : *deck.Cards)
            cards += (cards.empty() ? "" : ",") + id;
    LobbyShell::Record("CorpsSharePopupUI.Init: " + deck.Category + " " + cards);
}

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const ReplayData& replay,
                             std::function<void()> /*onShareComplete*/)
{
    LobbyShell::Record("CorpsSharePopupUI.Init: replay " + std::to_string(replay.ReplayResult.Score1) + ":" +
                       std::to_string(replay.ReplayResult.Score2));
}

std::map<Faction, int32_t>& CorpsSharePopupUI::ShareCooltime()
{
    static std::map<Faction, int32_t> until;
    return until;
}

int32_t CorpsSharePopupUI::GetShareCoolRemain()
{
    const auto found = ShareCooltime().find(LobbyUtil::LobbyFaction());
    return found == ShareCooltime().end() ? 0 : found->second - OstrelLib::LDateTime::Now();
}

void CorpsSharePopupUI::SetShareCooltime()
{
    ShareCooltime()[LobbyUtil::LobbyFaction()] =
        OstrelLib::LDateTime::Now() + Const::ShareCoolTimeForBattleHistory;
}

void CorpsSharePopupUI::ResetShareCooltime()
{
    ShareCooltime().clear();
}

}  // namespace Torka
