// Donations to the player's card request not yet seen: on the first load of the corps chat after
// entering the corps, one popup per donated card listing who gave how many (template
// "CardSupportNotifyPopup"); on later board updates, inline lobby notices. The newest donation handled is
// remembered per faction on the device (PerFactionData::ProcessChatTime).
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/Corps.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChatPostTarget;
struct CardLevelData;

class CardSupportNotifyPopupUI
    : public Host::Cloneable<CardSupportNotifyPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CardSupportNotifyPopupUI)
    using History = CorpsSupportInfo::History;
    // A first check of a run without a stored time reaches back this far when it shows popups.
    static constexpr double FirstPopupWindowSec = 86400;

    CardSupportNotifyPopupUI();
    CardSupportNotifyPopupUI(const CardSupportNotifyPopupUI& other);
    ~CardSupportNotifyPopupUI() override;

    // Called by the chat view when a merged batch changed the board, showInPopup for the initial
    // request's batch; whether new donations were found (the view then reloads the account).
    static bool CheckSupportHistory(ChatPostTarget& chatUI, bool showInPopup);
    // One popup per card, in order of first appearance; the popups opened.
    static std::vector<CardSupportNotifyPopupUI*> ShowSupportPopupUI(ChatPostTarget& chatUI,
                                                                     const std::vector<History>& newGiveToMe);
    static void ShowSupportNotification(const std::vector<History>& newGiveToMe);

    void Init(ChatPostTarget& chatUI, const std::string& cardId, const std::vector<History>& history);
    void InitCard(const std::string& cardId);
    void InitGiverList(const std::vector<History>& history);
    void RefreshCardCount();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<CardLevelData> mNextLevelData;
    int32_t mInvenCount = 0;
    int32_t mTotalGiveCount = 0;
};

}  // namespace Torka
