/*
 * Turns new card donations in the player's corps chat history into either popups or queued lobby
 * notifications. The history check compares each entry's time with a time saved per faction,
 * passes the newer entries to one of the two display paths, then saves the history's latest time.
 * The popup path groups entries by card and opens one layer per card, and each layer sums the
 * gifts by giver for its grid. The notification path reports each entry by itself. A popup's data
 * node must be installed before its card, giver and count steps run, because they publish into it.
 */
#include "Scripts/UI/CardSupportNotifyPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"
#include "Scripts/UI/Social/CorpsChat/ChatPostTarget.h"

#include <algorithm>
#include <map>

namespace Torka {
namespace {

// The entries grouped by key, groups in order of their first entry.
template <class Key>
std::vector<std::pair<std::string, std::vector<CorpsSupportInfo::History>>>
SupportNotifyGroups(const std::vector<CorpsSupportInfo::History>& entries, Key key)
{
    // A vector with a linear search keeps first-seen order, which a map would lose. Entries for
    // cards A, B, A become A with two entries, then B with one.
    std::vector<std::pair<std::string, std::vector<CorpsSupportInfo::History>>> groups;
    for (const auto& entry : entries) {
        const std::string& k = key(entry);
        auto found = std::find_if(groups.begin(), groups.end(), [&k](const auto& g) { return g.first == k; });
        if (found == groups.end()) {
            groups.push_back({k, {}});
            // The push may reallocate the vector and invalidate found, so the iterator is taken
            // again from the end.
            found = groups.end() - 1;
        }
        found->second.push_back(entry);
    }
    return groups;
}

}  // namespace

CardSupportNotifyPopupUI::CardSupportNotifyPopupUI() = default;
// Only the base part is copied. The popup's own members start from their initial values and are
// filled by Init.
CardSupportNotifyPopupUI::CardSupportNotifyPopupUI(const CardSupportNotifyPopupUI& other) : Cloneable(other)
{
}
CardSupportNotifyPopupUI::~CardSupportNotifyPopupUI() = default;

// Returns true when at least one entry is newer than the saved time. Without chat content or the
// player's own support info it returns false and leaves the saved time untouched.
bool CardSupportNotifyPopupUI::CheckSupportHistory(ChatPostTarget& chatUI, bool showInPopup)
{
    const ChatContent* content = chatUI.PostContent();
    const auto mine = content != nullptr ? content->MySupportInfo() : nullptr;
    if (mine == nullptr)
        return false;
    const std::shared_ptr<LocalData>& local = GetLocalData();
    PerFactionData* perFaction = local != nullptr ? local->CurrFactData(LobbyUtil::LobbyFaction()) : nullptr;
    const double stored = perFaction != nullptr ? perFaction->ProcessChatTime : 0;
    double last = stored;
    // A saved time of 0 means there is none yet. The popup path then looks back
    // FirstPopupWindowSec, while the notification path starts from now, so older gifts are not
    // announced.
    if (last == 0)
        last = OstrelLib::LDateTime::PreciseNow() - (showInPopup ? FirstPopupWindowSec : 0);
    bool found = false;
    if (!mine->History.empty()) {
        std::vector<History> fresh;
        for (const History& entry : mine->History)
            if (entry.Time > last)
                fresh.push_back(entry);
        if (!fresh.empty()) {
            if (showInPopup)
                ShowSupportPopupUI(chatUI, fresh);
            else
                ShowSupportNotification(fresh);
            found = true;
        }
        // The comparison above is strict, so the entry that supplied the saved time is not shown
        // again. With 100 saved and entries at 90, 100 and 120, only 120 is fresh and 120 is saved
        // next.
        last = std::max_element(mine->History.begin(), mine->History.end(), [](const auto& a, const auto& b) {
                   return a.Time < b.Time;
               })->Time;
    }
    // Saving is skipped when the time did not change. A non-null perFaction also implies that
    // local is non-null.
    if (perFaction != nullptr && last != stored) {
        perFaction->ProcessChatTime = last;
        local->Save();
    }
    return found;
}

std::vector<CardSupportNotifyPopupUI*>
CardSupportNotifyPopupUI::ShowSupportPopupUI(ChatPostTarget& chatUI, const std::vector<History>& newGiveToMe)
{
    std::vector<CardSupportNotifyPopupUI*> popups;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return popups;
    for (const auto& [cardId, group] :
         SupportNotifyGroups(newGiveToMe, [](const History& h) -> const std::string& { return h.CardId; })) {
        CardSupportNotifyPopupUI* popup = manager->AddLayer<CardSupportNotifyPopupUI>();
        popup->Init(chatUI, cardId, group);
        popups.push_back(popup);
    }
    return popups;
}

void CardSupportNotifyPopupUI::ShowSupportNotification(const std::vector<History>& newGiveToMe)
{
    LobbyMotion* motion = GetLobbyMotion();
    TorkaString* strings = String();
    for (const History& entry : newGiveToMe) {
        const std::shared_ptr<CardData> card = LobbyUtil::FindCard(entry.CardId);
        // A card missing from the tables is looked up by its id instead of its unit, and an empty
        // result becomes "Unknown".
        std::string name =
            strings != nullptr ? strings->UnitName(card != nullptr ? card->unit : entry.CardId) : "";
        if (name.empty())
            name = "Unknown";
        OstrelLib::LStringParam param;
        // The giver's name is player text, so its markup is escaped before it enters the message.
        param.Add("UserName", Host::Label::EscapeMarkup(entry.GiverName))
            .Add("CardName", name)
            .Add("CardCount", std::to_string(entry.Amount));
        const std::string text = SystemTextOrId("CardSupportNotify", &param);
        if (motion != nullptr)
            motion->Notification().Enqueue(text);
    }
}

void CardSupportNotifyPopupUI::Init(ChatPostTarget& chatUI, const std::string& cardId,
                                    const std::vector<History>& history)
{
    Nimbra::NimbraDatayard* parent = chatUI.EchoItemView().ItemsDatayard();
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    mTotalGiveCount = 0;
    // This total must be ready before RefreshCardCount, which also reads the owned count and
    // next-level data set by InitCard.
    for (const History& entry : history)
        mTotalGiveCount += entry.Amount;
    InitCard(cardId);
    InitGiverList(history);
    RefreshCardCount();
}

void CardSupportNotifyPopupUI::InitCard(const std::string& cardId)
{
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
    if (card == nullptr)
        return;
    // A card id that yields no faction takes the lobby's current one.
    Faction faction = BattleUtil::GetFactionPrefix(cardId);
    if (faction == Faction::none)
        faction = LobbyUtil::LobbyFaction();
    mDatayard->Set("Image", card->image);
    mDatayard->Set("MpCost", card->mpCost);
    mDatayard->Set("MpCostColor", std::string("FFFEDB"));
    mDatayard->Set("Faction", OstrelLib::LEnum<Faction>::ToString(faction));
    mDatayard->Set("Grade", OstrelLib::LEnum<CardRarity>::ToString(card->rarity));
    mDatayard->Set("TargetIcon", LobbyUtil::GetUnitSymbolName(cardId));
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo info = account != nullptr ? account->GetCardInfo(cardId) : CardInvenInfo{};
    if (info.IsValid()) {
        mInvenCount = info.CardCount;
        // The lookup asks for the level after the owned one; a null result is published by
        // RefreshCardCount as maximum level.
        mNextLevelData = BattleUtil::GetCardLevelData(card->rarity, info.Level + 1);
    }
}

void CardSupportNotifyPopupUI::InitGiverList(const std::vector<History>& history)
{
    Nimbra::NimbraGrid* grid =
        Nimbra::NimbraDatayardExt::FindGrid(*mDatayard.Get(), "SupportNotifyPopupGiverGrid");
    if (grid == nullptr)
        return;
    grid->ClearItems();
    int32_t row = 0;
    // Gifts of 2 from Ann, 1 from Bob and 3 from Ann give the rows "5 x Ann" and "1 x Bob".
    // Grouping is by name, so givers with equal names share a row.
    for (const auto& [giver, entries] :
         SupportNotifyGroups(history, [](const History& h) -> const std::string& { return h.GiverName; })) {
        int32_t amount = 0;
        for (const History& entry : entries)
            amount += entry.Amount;
        if (Nimbra::NimbraDatayard* item = grid->AddItem()) {
            item->Set("SupportInfo", std::to_string(amount) + " x " + Host::Label::EscapeMarkup(giver));
            // Even rows, starting with the first, show the background, which gives alternating
            // stripes.
            item->Set("BgVisible", row % 2 == 0);
        }
        ++row;
    }
    // Laying out once after the loop covers all the added rows.
    grid->Reposition();
}

void CardSupportNotifyPopupUI::RefreshCardCount()
{
    // Without next-level data the need falls back to 1, but Upgradable stays false. Owning 12 with
    // a need of 10 makes it true; the donated total is shown separately and not added to the owned
    // count here.
    const int32_t need = mNextLevelData != nullptr ? mNextLevelData->needCard : 1;
    mDatayard->Set("SupportInfoCount", "+" + std::to_string(mTotalGiveCount));
    mDatayard->Set("CardCount", mInvenCount);
    mDatayard->Set("NeedCount", need);
    mDatayard->Set("Upgradable", mNextLevelData != nullptr && mInvenCount >= need);
    mDatayard->Set("IsMaxLevel", mNextLevelData == nullptr);
}

}  // namespace Torka
