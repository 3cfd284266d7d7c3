#include "Server/LobbyRules.h"

#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/RankedBattle.h"

#include <algorithm>
#include <string>

namespace TorkaServer::LobbyRules {

using namespace Torka;

S_UpdateDailyQuest UpdateDailyQuest(Account& account)
{
    for (auto it = account.Factions.begin(); it != account.Factions.end(); ++it) {
        AccountFaction* part = it.value().get();
        if (!part)
            continue;
        if (!part->DailyQuest) {
            part->DailyQuest = DailyQuest::New(account.TimeZone, part->ArenaNum, part->Faction);
            continue;
        }
        const bool pass = part->CommanderPass && !part->CommanderPass->IsExpired();
        part->DailyQuest->RefreshDailyQuests(account.TimeZone, part->ArenaNum, part->Faction, pass);
    }
    S_UpdateDailyQuest reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_RefreshEventInfo RefreshEventInfo(Account& account, const C_RefreshEventInfo& request)
{
    const auto& data = GetGameData();
    if (AccountFaction* part = account.GetFactionData(request.Faction); part && data) {
        EventInfo& events = part->EventInfo;
        const std::vector<std::string> joined = events.Events2;
        for (const std::string& id : joined) {
            const auto row = data->EventData.find(id);
            if (row == data->EventData.end() || !row->second) {
                events.Events2.erase(std::ranges::find(events.Events2, id));
                continue;
            }
            if (!EventInfo::IsProgress(*row->second, account.TimeZone, 0))
                events.Remove(id);
        }
        for (const auto& [id, row] : data->EventData)
            if (row && !DataUtil::IsAccountEvent(row->type) &&
                EventInfo::IsProgress(*row, account.TimeZone, 0))
                events.Add(*row, part->ArenaNum);
    }
    EventInfo::RefreshAccountEvent(account);
    S_RefreshEventInfo reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

RequestError Refusal(const std::string& reason)
{
    return RequestError(400, reason, InvalidRequestCode);
}

AccountFaction& OpenedFaction(Account& account, Faction faction, const std::string& command)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (!part)
        throw Refusal(command + ": the account has no faction " +
                      std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")));
    return *part;
}

}  // namespace

S_AttendanceCheck AttendanceCheck(Account& account, const C_AttendanceCheck& request)
{
    const AccountFaction& part = OpenedFaction(account, request.Faction, "AttendanceCheck");
    if (!account.Attendance)
        throw Refusal("AttendanceCheck: the account has no attendance record");
    account.Attendance->UpdateAttendance(account, part.ArenaNum);
    S_AttendanceCheck reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_FetchReward FetchReward(Account& account)
{
    if (!account.PendingRewardBox)
        throw Refusal("FetchReward: no crate is pending");
    auto& pending = *account.PendingRewardBox;
    const auto found = std::ranges::find_if(pending, [](const std::shared_ptr<RewardBoxTakeResult>& box) {
        return box && !box->IsDraft && !box->IsChoice;
    });
    if (found == pending.end())
        throw Refusal("FetchReward: no crate is pending");
    const std::shared_ptr<RewardBoxTakeResult> box = *found;
    pending.erase(found);
    account.TotalGold += box->Gold;
    account.TotalGem += box->Gem;
    if (AccountFaction* part = account.GetFactionData(box->Faction)) {
        for (const auto& [card, count] : box->Cards) {
            int32_t overGold = 0;
            part->AddInvenCard(account, card, count, overGold, false);
            if (overGold > 0) {
                box->OverGolds[card] += overGold;
                box->TotalOverGold += overGold;
            }
        }
    }
    account.LastBoxResult = box;
    S_FetchReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = box;
    return reply;
}

S_ConfirmReward ConfirmReward(Account& account, const C_ConfirmReward& request)
{
    if (!account.LastBoxResult || account.LastBoxResult->UniqueId != request.RewardUniqueId)
        throw Refusal("ConfirmReward: no crate result " + std::to_string(request.RewardUniqueId));
    account.LastBoxResult = nullptr;
    return {};
}

S_RefreshAce RefreshAce(Account& account, const C_RefreshAce& request)
{
    AceInfo& ace = OpenedFaction(account, request.Faction, "AceRefresh").AceInfo;
    ace.Season = std::max(ace.Season, AceInfo::GetSeason());
    for (std::vector<std::string>* cards : {&ace.RotationCards, &ace.AdditionalCards, &ace.ChoiceCards})
        std::erase_if(*cards, [](const std::string& id) { return AceInfo::IsBanCard(id); });
    S_RefreshAce reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_ViewAdsBattleWin ViewAdsBattleWin(Account& account, const std::optional<FinishedBattle>& battle)
{
    if (!battle || !battle->Won)
        throw Refusal("ViewAdsBattleWin: no won battle to pay");
    AccountFaction& part = OpenedFaction(account, battle->Faction, "ViewAdsBattleWin");
    if (!part.MedalBoxInfo)
        part.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
    S_ViewAdsBattleWin reply;
    reply.Medal = part.MedalBoxInfo->AddMedal(battle->Medal, HasActivePass(part));
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

// A deck of a request that passed every check, with the faction it belongs to.
struct CheckedDeck
{
    std::shared_ptr<DeckData> Deck;
    AccountFaction* Part = nullptr;
    const AccountFaction* Ally = nullptr;
    bool LastOwned = true;  // false: the last card is the ally's, to be lent
};

// The card an "_Ace" variant is of: the copy the inventory holds.
std::string BaseCardId(std::string_view id)
{
    std::string base(id);
    for (std::size_t at; (at = base.find("_Ace")) != std::string::npos;)
        base.erase(at, 4);
    return base;
}

// The ally's level of a card it lends.
int32_t LeaseLevel(const AccountFaction& ally, std::string_view cardId)
{
    return ally.GetCardInvenInfo(BaseCardId(cardId), {}).Level;
}

// The deck of a share code, refused unless it may be stored as the commander's preset `preset`.
CheckedDeck ReadDeck(Account& account, const std::string& code, int32_t preset, const std::string& command)
{
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        throw Refusal(command + ": no battle datasheet is loaded");
    const BattleDatasheet& sheet = *data->BattleDatasheet;
    CheckedDeck checked;
    checked.Deck = DeckDataSerializer::FromBase64(code, sheet);
    if (!checked.Deck || !checked.Deck->Cards)
        throw Refusal(command + ": the deck code cannot be read");
    const DeckData& deck = *checked.Deck;
    checked.Part = account.GetFactionData(deck.Category);
    if (!checked.Part)
        throw Refusal(command + ": the account has no faction of commander " + deck.Category);
    AccountFaction& part = *checked.Part;
    if (preset < 0 || preset >= Const::DeckPresetCount)
        throw Refusal(command + ": no deck preset " + std::to_string(preset));
    const std::vector<std::string>& cards = *deck.Cards;
    if (cards.size() != static_cast<std::size_t>(Const::DeckCardCount))
        throw Refusal(command + ": the deck holds " + std::to_string(cards.size()) + " distinct cards, not " +
                      std::to_string(Const::DeckCardCount));
    for (const std::string& card : cards)
        if (!sheet.CardData.contains(card))
            throw Refusal(command + ": no card " + card);
    const std::vector<SharedCardUnitFaction> shared = account.GetSharedCardUnitFactions(part.Faction);
    checked.Ally = account.GetAllyFactionData(part.Faction);
    // The account's own inventories decide, never the client: only the last card may be the ally's.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string base = BaseCardId(cards[i]);
        if (part.HaveCard(base, shared))
            continue;
        if (i + 1 == cards.size() && checked.Ally && checked.Ally->GetCardInvenInfo(base, {}).IsValid()) {
            checked.LastOwned = false;
            continue;
        }
        throw Refusal(command + ": the account does not own " + cards[i]);
    }
    if (!part.IsValidDeckData(deck, preset, checked.Ally, shared))
        throw Refusal(command + ": commander " + deck.Category + " may not field the deck as preset " +
                      std::to_string(preset) + " (commander, preset or skills not opened)");
    // The rules judge a lent card by the lease record, so the last card is leased for the check only.
    const LendLeaseInfo kept = part.LendLeaseInfo;
    if (!checked.LastOwned)
        part.LendLeaseInfo.CreateLendLeaseCard(deck.Category, preset, cards.back(),
                                               LeaseLevel(*checked.Ally, cards.back()));
    const bool valid = BattleUtil::IsValidDeck(account, part.Faction, deck);
    part.LendLeaseInfo = kept;
    if (!valid)
        throw Refusal(command + (checked.LastOwned ? ": the deck's cards may not be fielded together"
                                                   : ": " + cards.back() + " may not be lent"));
    return checked;
}

}  // namespace

S_Deck Deck(Account& account, const C_Deck& request)
{
    const CheckedDeck checked = ReadDeck(account, request.DeckBase64, request.PresetIndex, "Deck");
    if (checked.LastOwned)
        checked.Part->LendLeaseInfo.ReturnLeaseCard(checked.Deck->Category, request.PresetIndex);
    account.SetDeckData(checked.Deck, request.PresetIndex);
    return {};
}

S_LendLease LendLease(Account& account, const C_LendLease& request)
{
    const CheckedDeck checked = ReadDeck(account, request.DeckBase64, request.PresetIndex, "LendLease");
    const std::string& last = checked.Deck->Cards->back();
    if (request.LeaseCardId != last)
        throw Refusal("LendLease: " + request.LeaseCardId + " is not the deck's last card " + last);
    if (checked.LastOwned)
        throw Refusal("LendLease: the account owns " + last + ", which is not lent");
    checked.Part->LendLeaseInfo.CreateLendLeaseCard(checked.Deck->Category, request.PresetIndex, last,
                                                    LeaseLevel(*checked.Ally, last));
    account.SetDeckData(checked.Deck, request.PresetIndex);
    S_LendLease reply;
    reply.LendLeaseCardId = last;
    return reply;
}

S_ClearNewCards ClearNewCards(Account& account, const C_ClearNewCards& request)
{
    AccountFaction& part = OpenedFaction(account, request.Faction, "ClearNewCards");
    const auto clear = [](tsl::ordered_map<std::string, uint32_t>& inven, const std::string& id) {
        auto found = inven.find(id);
        if (found == inven.end())
            return;
        CardInvenInfo info = CardInvenInfo::FromUInt(found->second);
        info.IsNewCard = false;
        found.value() = info.ToUInt();
    };
    for (const std::string& id : request.Cards) {
        clear(part.CardInven, id);
        if (SharedCardUnitFaction* shared =
                account.GetSharedCardUnitFaction(request.Faction, BattleUtil::GetUnitFactionPrefix(id)))
            clear(shared->CardInven, id);
    }
    S_ClearNewCards reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

template <class C, class Rule> void LobbyService::OnAccount(const std::string& path, Rule rule)
{
    mServer.On<C>(path, Access::SignedIn, [this, rule = std::move(rule)](const C& ask, const Caller& caller) {
        using Result = std::invoke_result_t<const Rule&, Torka::Account&, const C&>;
        std::optional<Result> reply;
        if (!mAccounts.Update(caller.AccountId, [&](Torka::Account& account) { reply = rule(account, ask); }))
            throw RequestError(404, "the session's account is gone", InvalidRequestCode);
        return std::move(*reply);
    });
}

void LobbyService::Register()
{
    OnAccount<Torka::C_UpdateDailyQuest>("UpdateDailyQuest",
                                         [](Torka::Account& account, const Torka::C_UpdateDailyQuest&) {
                                             return LobbyRules::UpdateDailyQuest(account);
                                         });
    OnAccount<Torka::C_RefreshEventInfo>("RefreshEventInfo", LobbyRules::RefreshEventInfo);
    OnAccount<Torka::C_AttendanceCheck>("AttendanceCheck", LobbyRules::AttendanceCheck);
    OnAccount<Torka::C_FetchReward>("FetchReward", [](Torka::Account& account, const Torka::C_FetchReward&) {
        return LobbyRules::FetchReward(account);
    });
    OnAccount<Torka::C_ConfirmReward>("ConfirmReward", LobbyRules::ConfirmReward);
    OnAccount<Torka::C_RefreshAce>("AceRefresh", LobbyRules::RefreshAce);
    OnAccount<Torka::C_ViewAdsBattleWin>(
        "ViewAdsBattleWin", [this](Torka::Account& account, const Torka::C_ViewAdsBattleWin&) {
            auto reply = LobbyRules::ViewAdsBattleWin(account, mAccounts.FindBattle(account.Id));
            mAccounts.ForgetBattle(account.Id);
            return reply;
        });
    OnAccount<Torka::C_Deck>("Deck", LobbyRules::Deck);
    OnAccount<Torka::C_LendLease>("LendLease", LobbyRules::LendLease);
    OnAccount<Torka::C_ClearNewCards>("ClearNewCards", LobbyRules::ClearNewCards);
}

}  // namespace TorkaServer
