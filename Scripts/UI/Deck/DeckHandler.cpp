/*
 * Deck edits and leases are written to the local account first and then sent, so the screen need
 * not wait for the server. A copied deck goes the other way: the request carries its share code,
 * and the reply handler rebuilds the deck from that code and hands it to CopyDeck. CopyDeck ends
 * in SyncPreset, directly or after a "LendLease" reply when the last card has to be borrowed.
 * Failed requests meet in OnError, whose account reload replaces local changes the server did not
 * take. The class holds no state of its own; it works on the account, the lobby and the server
 * connection.
 */
#include "Scripts/UI/Deck/DeckHandler.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <any>
#include <exception>
#include <utility>
#include <vector>

namespace Torka {

namespace {

// The open lobby decides; the LobbyUtil value stands in when there is none.
Faction CurrentLobbyFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::CurrentFaction();
}

// The deck's share code; empty without battle tables or for an id without a row, which the server
// refuses like any deck it cannot read.
std::string ShareCode(const DeckData& deck)
{
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return {};
    try {
        return DeckDataSerializer::ToBase64(*data->BattleDatasheet, deck);
    } catch (const std::exception&) {
        return {};
    }
}

// Null without battle tables. The copy's reply handler takes null as a sign that the deck cannot
// be mirrored and reloads the account.
std::shared_ptr<DeckData> ReadShareCode(const std::string& code)
{
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return nullptr;
    return DeckDataSerializer::FromBase64(code, *data->BattleDatasheet);
}

// The search resumes at the erased place, so pieces in a row all go: "X_Ace_Ace" becomes "X_Ace"
// and then "X". The piece must not be empty, as an empty one is found again at the same place and
// the loop would not end.
void RemoveAll(std::string& text, std::string_view piece)
{
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

// The counterpart of BlockUI, handed to Send by the two requests that block input. The argument is
// there to fit the callback's signature.
void Unblock(const std::any&)
{
    LobbyFunc::UnblockUI();
}

}  // namespace

// The pointer is borrowed from the lobby or the account, so use it at once and do not keep it
// across a reload. Null without both sources.
AccountFaction* DeckHandler::CurrentFactData()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        lobby != nullptr && lobby->CurrentFactData() != nullptr)
        return lobby->CurrentFactData().get();
    const auto& account = GetAccount();
    return account != nullptr ? account->GetFactionData(CurrentLobbyFaction()) : nullptr;
}

int32_t DeckHandler::CurrentPreset()
{
    const auto& account = GetAccount();
    return account != nullptr ? AccountExt::GetCurrentPreset(*account) : 0;
}

// An empty lobby category counts as none, and the account's category is used. The result is empty
// without an account too.
std::string DeckHandler::CurrentCmdr()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        lobby != nullptr && !lobby->CurrentCategory().empty())
        return lobby->CurrentCategory();
    const auto& account = GetAccount();
    return account != nullptr ? AccountExt::GetCmdrCategory(*account) : std::string();
}

std::optional<std::string> DeckHandler::LastCardId(const DeckData& deckData)
{
    if (!deckData.Cards || deckData.Cards->empty())
        return std::nullopt;
    return deckData.Cards->back();
}

bool DeckHandler::ChangeCmdr(const std::string& cmdr)
{
    const auto& account = GetAccount();
    // Taken as a copy before anything changes: it names the commander whose deck and lease are
    // carried over below.
    const std::string current = CurrentCmdr();
    if (account == nullptr || cmdr.empty() || cmdr == current)
        return false;
    const std::shared_ptr<CmdrData> cmdrData = account->GetCmdrData(cmdr);
    if (cmdrData == nullptr)
        return false;

    // Preset 0 without a card list marks a commander never set up. A list that is present but
    // empty counts as set up and is left alone.
    const std::shared_ptr<DeckData> first = cmdrData->GetDeckData(0);
    if (first == nullptr || !first->Cards) {
        // A commander never set up starts from the deck shown so far, else from the inventory's first cards.
        auto deck = first != nullptr ? std::make_shared<DeckData>(*first) : std::make_shared<DeckData>();
        // Set after the copy, because SyncDeckData finds the commander to store into by this
        // field.
        deck->Category = cmdr;
        const int32_t preset = CurrentPreset();
        AccountFaction* factData = CurrentFactData();
        if (const auto shown = account->GetDeckData(current, preset); shown != nullptr && shown->Cards) {
            deck->Cards = shown->Cards;
        } else {
            // Takes the inventory in its own order and stops at 8 cards. With 5 cards the deck
            // gets 5, and without faction data the list is present but empty.
            std::vector<std::string> cards;
            if (factData != nullptr)
                for (auto it = factData->CardInven.begin();
                     it != factData->CardInven.end() && cards.size() < 8; ++it)
                    cards.push_back(it->first);
            deck->Cards = std::move(cards);
        }
        LeaseCard lease;
        // On success the lease of the shown preset is in `lease`, and the new commander's preset 0
        // gets the same card.
        if (factData != nullptr && factData->LendLeaseInfo.HaveLendLease(current, preset, lease)) {
            factData->LendLeaseInfo.CreateLendLeaseCard(cmdr, 0, lease.Id, lease.Level);
            // The deck shows at once; "Deck" follows the lease's reply so that the server takes them in
            // that order (requests in flight together may arrive in any order).
            cmdrData->SetDeckData(deck, 0);
            // The lambda is needed because a default argument is not part of a function's type:
            // SyncDeckData takes three parameters and DeckAction passes two.
            SyncDeckWithLendLeaseCard(
                deck, 0, lease.Id, [](const std::shared_ptr<DeckData>& d, int32_t p) { SyncDeckData(d, p); });
        } else {
            SyncDeckData(deck, 0);
        }
    }
    // Also reached for a commander already set up, who is switched to without any deck request
    // from here.
    AccountExt::SetCmdrCategory(*account, cmdr);
    return true;
}

bool DeckHandler::ChangePreset(int32_t preset)
{
    const auto& account = GetAccount();
    if (account == nullptr || preset == CurrentPreset())
        return false;
    const std::shared_ptr<CmdrData> cmdrData = account->GetCmdrData(CurrentCmdr());
    if (cmdrData == nullptr)
        return false;
    // Example: preset 2 is missing and preset 0 has cards, so preset 0 is copied into 2. Preset 0
    // itself is not looked for, since it is the source.
    if (preset > 0 && cmdrData->GetDeckData(preset) == nullptr) {
        const std::shared_ptr<DeckData> first = cmdrData->GetDeckData(0);
        if (first == nullptr || !first->Cards)
            return false;
        // The new preset becomes current when the copy is stored.
        RequestDeckCopy(*first, preset);
        // True means that the copy was asked for. Until the reply CurrentPreset still gives the
        // old preset.
        return true;
    }
    AccountExt::SetCmdrPreset(*account, preset);
    return true;
}

void DeckHandler::SyncDeckData(const std::shared_ptr<DeckData>& deckData, int32_t presetIndex,
                               Action onSuccess)
{
    if (deckData == nullptr)
        return;
    // The local store comes before the test for a connection, so the edit shows even when nothing
    // can be sent; onSuccess is not called in that case.
    if (const auto& account = GetAccount(); account != nullptr)
        if (const auto cmdr = account->GetCmdrData(deckData->Category))
            cmdr->SetDeckData(deckData, presetIndex);
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // The share code is built now, so a later edit of the same deck does not reach this request.
    comm->Send<S_Deck>(
        "Deck", C_Deck{ShareCode(*deckData), presetIndex},
        [onSuccess = std::move(onSuccess)](const S_Deck&, const std::any&) {
            if (onSuccess)
                onSuccess();
        },
        [](int32_t, const std::any&) { OnError(); });
}

void DeckHandler::SyncDeckWithLendLeaseCard(const std::shared_ptr<DeckData>& copiedDeckData, int32_t toPreset,
                                            const std::string& leaseCardId, DeckAction onSuccess)
{
    const auto& account = GetAccount();
    if (copiedDeckData == nullptr || account == nullptr)
        return;
    const Faction faction = CurrentLobbyFaction();
    int32_t level = 0;
    // The lent card belongs to the allied faction, so its level comes from that inventory. It
    // stays 0 when there is no allied data.
    if (const AccountFaction* ally = account->GetAllyFactionData(faction); ally != nullptr)
        level = ally->GetCardInvenInfo(leaseCardId, account->GetSharedCardUnitFactions(faction)).Level;
    if (AccountFaction* factData = CurrentFactData(); factData != nullptr)
        factData->LendLeaseInfo.CreateLendLeaseCard(copiedDeckData->Category, toPreset, leaseCardId, level);

    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Blocked after the connection test, because without a request nothing would unblock the input
    // again.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // The callback holds the shared pointer, which keeps the deck alive until the reply.
    comm->Send<S_LendLease>(
        "LendLease", C_LendLease{ShareCode(*copiedDeckData), leaseCardId, toPreset},
        [onSuccess = std::move(onSuccess), copiedDeckData, toPreset](const S_LendLease&, const std::any&) {
            if (onSuccess)
                onSuccess(copiedDeckData, toPreset);
        },
        [](int32_t, const std::any&) { OnError(); }, Unblock);
}

void DeckHandler::RequestDeckCopy(const DeckData& deckData, int32_t toPreset)
{
    SendDeckCopyRequest(deckData, toPreset, false);
}

void DeckHandler::RequestDeckCopyWithNotify(const DeckData& deckData, int32_t toPreset)
{
    SendDeckCopyRequest(deckData, toPreset, true);
}

void DeckHandler::SendDeckCopyRequest(const DeckData& deckData, int32_t toPreset, bool notify)
{
    // The copy is sent without its Ace variants; the caller's deck keeps them.
    DeckData copy = deckData;
    if (copy.Cards)
        for (std::string& id : *copy.Cards)
            RemoveAll(id, "_Ace");
    // This code serves twice: it is sent, and it travels along as user data for the reply. The
    // deck applied at the reply is therefore the one without "_Ace", and the caller's reference is
    // not needed by then.
    const std::string code = ShareCode(copy);

    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_Deck>(
        "Deck", C_Deck{code, toPreset},
        [notify](const S_Deck&, const std::any& userData) {
            // The type must match the pair passed at the end of this call exactly. On a mismatch
            // the pointer form of any_cast gives null and does not throw, and the account is
            // reloaded.
            const auto* sent = std::any_cast<std::pair<std::string, int32_t>>(&userData);
            const std::shared_ptr<DeckData> deck = sent != nullptr ? ReadShareCode(sent->first) : nullptr;
            if (deck == nullptr) {
                // The stored deck is the server's now and cannot be mirrored: take the server's account.
                LobbyUtil::ShowGenericError();
                RefreshAccount();
                return;
            }
            const int32_t preset = sent->second;
            CopyDeck(deck, preset);
            if (!notify)
                return;
            // The key itself is the text when there is no string table.
            std::string message = "DeckCopySuccess";
            if (TorkaString* strings = String(); strings != nullptr) {
                OstrelLib::LStringParam param("CmdrName", strings->CmdrCategoryName(deck->Category));
                // Presets count from 0 and the player's slots from 1, so preset 0 is shown as slot
                // 1.
                param.Add("SlotNumber", std::to_string(preset + 1));
                message = strings->SystemMessage("DeckCopySuccess", &param);
            }
            LobbyUtil::ShowNotify(message, true);
            LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
            const OstrelLib::Engine::LUILayerManager* manager = UIManager();
            // With another screen on top the player is not pulled away from it; the copy has been
            // handed to CopyDeck by then.
            if (lobby == nullptr || manager == nullptr || manager->TopLayerInNormal() != lobby->Layer())
                return;
            // The tab changes first, because the deck page is then taken from the active tab. The
            // cast skips the rest when another page is active.
            lobby->ChangeTab(LobbyTab::Deck);
            if (auto* deckUI = dynamic_cast<DeckUI*>(lobby->ActiveTabPage())) {
                // The commander goes before the preset, since a preset number means something only
                // within a commander.
                deckUI->OnCmdrCategoryButton(deck->Category);
                deckUI->OnCmdrPresetButton(preset);
            }
        },
        [](int32_t, const std::any&) { OnError(); }, Unblock,
        std::pair<std::string, int32_t>(code, toPreset));
}

void DeckHandler::CopyDeck(const std::shared_ptr<DeckData>& deck, int32_t toPreset)
{
    const auto& account = GetAccount();
    if (deck == nullptr || account == nullptr)
        return;
    AccountFaction* factData = CurrentFactData();
    const std::optional<std::string> last = LastCardId(*deck);
    // Cards of the factions that share units count as owned too, not just those of the current
    // faction.
    const bool owned = last && factData != nullptr &&
                       factData->HaveCard(*last, account->GetSharedCardUnitFactions(CurrentLobbyFaction()));
    // An empty deck has no card to borrow and takes the same path as an owned one. A lease left on
    // this preset is returned, as the deck now ends in the player's own card.
    if (owned || !last) {
        if (factData != nullptr)
            factData->LendLeaseInfo.ReturnLeaseCard(deck->Category, toPreset);
        SyncPreset(deck, toPreset);
        return;
    }
    // The last card is taken for a card the allied faction lends.
    const std::shared_ptr<CmdrData> cmdr = account->GetCmdrData(deck->Category);
    // Preset 0 or a preset that exists needs one lease, and the deck is applied when its reply
    // arrives. Example: a copy into preset 1 that already has a deck sends one "LendLease" for
    // preset 1.
    if (toPreset == 0 || (cmdr != nullptr && cmdr->GetDeckData(toPreset) != nullptr)) {
        SyncDeckWithLendLeaseCard(deck, toPreset, *last,
                                  [](const std::shared_ptr<DeckData>& d, int32_t p) { SyncPreset(d, p); });
        return;
    }
    // A preset above 0 that the commander lacks. Example: a copy into preset 2 with only preset 0
    // present records and sends the lease for 1 and 2, and stores the deck in 2 without waiting
    // for either reply.
    SyncDeckWithLendLeaseCard(deck, 1, *last);
    SyncDeckWithLendLeaseCard(deck, 2, *last);
    SyncPreset(deck, toPreset);
}

void DeckHandler::SyncPreset(const std::shared_ptr<DeckData>& deck, int32_t toPreset)
{
    const auto& account = GetAccount();
    if (deck == nullptr || account == nullptr)
        return;
    // Stored before the preset becomes current, so the current preset does not point at a deck not
    // yet there.
    account->SetDeckData(deck, toPreset);
    AccountExt::SetCmdrPreset(*account, toPreset);
}

void DeckHandler::RefreshAccount(Action onSuccess)
{
    LobbyUtil::RefreshAccount(std::move(onSuccess), {}, true);
}

// Local data may already hold the refused change, so the message alone is not enough and the
// account is loaded again.
void DeckHandler::OnError()
{
    LobbyUtil::ShowGenericError();
    RefreshAccount();
}

void DeckHandler::OnDeckCopyButton(Nimbra::NimbraDatayard* node, Host::SceneObject* anchor, bool enabled,
                                   const std::shared_ptr<DeckData>& deck)
{
    // A disabled button still answers the tap with a notice, and no request is sent.
    if (!enabled || deck == nullptr) {
        TorkaString* strings = String();
        LobbyUtil::ShowNotify(strings != nullptr ? strings->SystemMessage("CantCopyDeck") : "CantCopyDeck",
                              true);
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    // Null without an account, and handed on as null to the preset test below.
    const AccountFaction* own =
        account != nullptr ? account->GetFactionData(LobbyUtil::LobbyFaction()) : nullptr;
    if (!BattleUtil::IsCmdrPresetOpened(own)) {
        RequestDeckCopyWithNotify(*deck, 0);
        return;
    }
    // The lambda holds the shared pointer, so the deck is still there when the player picks a
    // preset later.
    Tooltip::ShowDeckCopyButtonTooltip(
        node, anchor, [deck](int32_t preset) { RequestDeckCopyWithNotify(*deck, preset); }, {});
}

}  // namespace Torka
