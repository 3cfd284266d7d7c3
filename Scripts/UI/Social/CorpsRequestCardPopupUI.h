// Asking the corps for copies of one card: when a request is allowed (a cool-down of
// requestCardTermMin minutes; elite cards only on the elite day of the week in UTC, once that day),
// which cards may be asked for, how many copies each rarity can collect, and "RequestCard" with its
// local echo in the chat (template "CorpsRequestCardPopup").
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/Corps.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CardItemObj;
class ChatPostTarget;
struct AccountFaction;

class CorpsRequestCardPopupUI
    : public Host::Cloneable<CorpsRequestCardPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsRequestCardPopupUI)
    static constexpr const char* CardGridPath = "CardList/Scroll View/Grid";

    CorpsRequestCardPopupUI();
    CorpsRequestCardPopupUI(const CorpsRequestCardPopupUI& other);
    ~CorpsRequestCardPopupUI() override;

    // RequestCardCooltime during the cool-down, UnableToJoinLevel while corps content is closed,
    // Invalid without a corps, else None.
    static E_Corps CheckRequestCard();
    static bool CanRequestCard() { return CheckRequestCard() == E_Corps::None; }
    // Seconds until the next request may be made, never below 0.
    static int32_t GetRequestRemainSec();
    // Today (UTC) is the elite day and no elite request was made today.
    static bool CanRequestEliteCard();
    // "RequestSupportTime", "EnableRequestSupport", "EnableRequestSupportEliteCard" on the node.
    static void UpdateRequestCardInfo(Nimbra::NimbraDatayard* datayard);
    static void ShowRequestCardErrorMsg(E_Corps error);
    // The chat's request button: refusals show their notice; else the popup opens under parent.
    static CorpsRequestCardPopupUI* OnRequestCardButton(ChatPostTarget* chatUI,
                                                        Nimbra::NimbraDatayard* parent);
    // The copies a request collects by rarity (common, rare, elite): the arena's take limits, scaled by
    // the commander pass.
    static std::array<int32_t, 3> RequestAmounts(const AccountFaction& faction);
    // The card ids listed, highest rarity first (sheet order within one).
    static std::vector<std::string> RequestableCards(const AccountFaction& faction, bool eliteAllowed);

    void Init(ChatPostTarget* chatUI, Nimbra::NimbraDatayard* datayard);
    void OnCardSelected(const std::string& cardId);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<std::shared_ptr<CardItemObj>>& Cards() const { return mCards; }

private:
    void ShowCardList();
    void SetRequestAmount(const AccountFaction& faction, bool eliteAllowed);
    void SetCardList(const AccountFaction& faction, bool eliteAllowed);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    ChatPostTarget* mChatUI = nullptr;
    std::vector<std::shared_ptr<CardItemObj>> mCards;
};

}  // namespace Torka
