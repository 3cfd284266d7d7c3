/*
 * Takes the player from the faction's list of aces to the entry request. Init installs the data
 * node, collects the aces, publishes their slots and selects one; the later steps read what the
 * earlier ones stored. mPlayerDataList, mCardDataList and mHaveCard share one index from 0, while
 * the numbered template keys count from 1. A press goes through ChangeDozadiRid to Refresh, which
 * sets the ace that DozadiRidEnterProcess sends, straight from OnBattle or after an ad. The reply
 * updates the account, starts the run if the card is held and closes the popup.
 */
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr const char* NotFoundKey = "Challenge.DozadiRidError.NotFound";

std::string UnderscoreKey(const char* name, int32_t number)
{
    return fmt::format("{}_{}", name, number);
}

std::shared_ptr<CmdrSkillData> FindSkill(const std::string& id)
{
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return nullptr;
    const auto found = data->BattleDatasheet->CmdrSkillData.find(id);
    return found != data->BattleDatasheet->CmdrSkillData.end() ? found->second : nullptr;
}

// The floor for the level shown in a slot; 0 without arcade data, which leaves a card's own level
// as it is.
int32_t PlayerMinLevel()
{
    const auto& data = GetGameData();
    return data != nullptr && data->ArcadeData != nullptr ? data->ArcadeData->playerMinLv : 0;
}

}  // namespace

ChallengeDozadiRidPopupUI::ChallengeDozadiRidPopupUI() = default;

ChallengeDozadiRidPopupUI::ChallengeDozadiRidPopupUI(const ChallengeDozadiRidPopupUI& other)
    : Cloneable(other)
{
}

ChallengeDozadiRidPopupUI::~ChallengeDozadiRidPopupUI() = default;

// The node must be stored before the slots are published, because RefreshData and Refresh return
// at once without it. Clearing the selection keeps a repeated call from holding on to an ace of
// the previous faction.
void ChallengeDozadiRidPopupUI::Init(Faction faction, int32_t enterCost, std::function<void()> onEnter,
                                     const std::string& challengeId)
{
    mCurrFaction = faction;
    mEnterCost = enterCost;
    mOnEnter = std::move(onEnter);
    mChallengeId = challengeId;
    mCurrentSelect = -1;
    mCurrentPlayerData = nullptr;

    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), NimbraRoot());
    mDatayard = &node;
    Host::Ref<ChallengeDozadiRidPopupUI> self = this;
    // Each handler looks the popup up through its Host::Ref on every press, so a press that
    // arrives when it is gone or closing does nothing.
    const auto bind = [&node, self](const std::string& key, auto action) {
        node.Set(key, NimbraValue::Function([self, action] {
                     if (ChallengeDozadiRidPopupUI* popup = self.Get();
                         popup != nullptr && !popup->IsClosing())
                         action(*popup);
                 }));
    };
    // Keys count from 1, the captured index from 0: OnSelect3 calls ChangeDozadiRid(2).
    for (int32_t i = 0; i < SlotCount; ++i)
        bind("OnSelect" + std::to_string(i + 1),
             [i](ChallengeDozadiRidPopupUI& popup) { popup.ChangeDozadiRid(i); });
    bind("OnShowAdsButton", [](ChallengeDozadiRidPopupUI& popup) { popup.OnShowAdsButton(); });
    bind("OnBattle", [](ChallengeDozadiRidPopupUI& popup) { popup.OnBattle(); });
    bind("Close", [](ChallengeDozadiRidPopupUI& popup) { popup.OnBackButton(); });
    const auto& data = GetGameData();
    node.Set("AdStartMp", data != nullptr && data->ArcadeData != nullptr ? data->ArcadeData->adStartMp : 0);
    node.Set("EnterCost", mEnterCost);

    InitDozadiRidList();
    InitPlayerData();
    RefreshData();
    // Must follow RefreshData, which fills the ownership flags that InitSelect tests.
    InitSelect(1);
}

// A template without the tagged grid leaves this list empty; the aces are still published, since
// they do not depend on it.
void ChallengeDozadiRidPopupUI::InitDozadiRidList()
{
    mDozadiRidList.clear();
    Host::SceneObject* grid = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "DozadiRidList");
    if (grid == nullptr) {
        OstrelLib::LDebug::Warn("ChallengeDozadiRidPopupUI: the template has no grid \"DozadiRidList\"");
        return;
    }
    for (int32_t i = 0; i < grid->ChildCount(); ++i)
        mDozadiRidList.emplace_back(&grid->GetChild(i));
}

// An ace belongs to the faction when its table key contains the faction's name anywhere, and slots
// follow the order in which the table is walked. Both lists grow together and must stay equally
// long, because RefreshData reads them with one index.
void ChallengeDozadiRidPopupUI::InitPlayerData()
{
    mPlayerDataList.clear();
    mCardDataList.clear();
    const auto& data = GetGameData();
    if (data == nullptr)
        return;
    const std::string name = OstrelLib::LEnum<Faction>::ToString(mCurrFaction);
    for (const auto& [key, row] : data->ArcadePlayerData) {
        // An empty name would be found in every key and take in the aces of all factions.
        if (row == nullptr || name.empty() || key.find(name) == std::string::npos)
            continue;
        // mHaveCard has SlotCount entries and RefreshData writes to it without a range check, so a
        // fourth ace must not enter the lists. The walk goes on so that each surplus row gets its
        // warning.
        if (static_cast<int32_t>(mPlayerDataList.size()) == SlotCount) {
            OstrelLib::LDebug::Warn(
                "ChallengeDozadiRidPopupUI: {} has more than {} aces; \"{}\" is not shown", name, SlotCount,
                key);
            continue;
        }
        mPlayerDataList.push_back(row);
        // Pushed even when null, to keep the lists aligned; RefreshData then publishes only the
        // ace's skills.
        mCardDataList.push_back(LobbyUtil::FindCard(row->unitId));
    }
}

// Accepts an index out of range, such as -1 for no selection, and answers false.
bool ChallengeDozadiRidPopupUI::IsOwned(int32_t index) const
{
    return index >= 0 && index < SlotCount && mHaveCard[static_cast<size_t>(index)];
}

// Can be repeated, as it is when the skin list closes. It does not touch the selection even if an
// ownership flag changes, which is why OnBattle tests ownership again.
void ChallengeDozadiRidPopupUI::RefreshData()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    mHaveCard.fill(false);
    Host::Ref<ChallengeDozadiRidPopupUI> self = this;
    for (size_t index = 0; index < mPlayerDataList.size(); ++index) {
        const auto& ace = mPlayerDataList[index];
        const int32_t i = static_cast<int32_t>(index) + 1;
        const std::shared_ptr<const CardData>& card = mCardDataList[index];
        if (card != nullptr) {
            node->Set(UnderscoreKey("Icon", i), card->image);
            const CardInvenInfo info = account != nullptr ? account->GetCardInfo(card->id) : CardInvenInfo{};
            const bool owned = info.IsValid();
            node->Set(UnderscoreKey("HaveCard", i), owned);
            if (owned) {
                // With a minimum of 9, a card of level 4 is shown as 9 and one of level 11 as 11.
                node->Set(UnderscoreKey("Level", i), std::max(info.Level, PlayerMinLevel()));
                node->Set(UnderscoreKey("Grade", i),
                          std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
                const std::string cardId = card->id;
                node->Set(UnderscoreKey("OnSkin", i), NimbraValue::Function([self, cardId] {
                              if (ChallengeDozadiRidPopupUI* popup = self.Get();
                                  popup != nullptr && !popup->IsClosing())
                                  popup->OnSkinButton(cardId);
                          }));
                RefreshSkin(i, cardId);
            }
            mHaveCard[index] = owned;
        }
        // Two skills per ace: numbers 2i - 1 and 2i, by their place in the ace's list.
        for (size_t j = 0; j < ace->skillId.size() && j < 2; ++j) {
            // For ace 2 the first skill gets 2 * 1 + 1 + 0 = 3 and the second 4. An unknown skill
            // id leaves its number unset and does not shift the other.
            const int32_t n = 2 * (i - 1) + 1 + static_cast<int32_t>(j);
            const std::string& skillId = ace->skillId[j];
            const std::shared_ptr<CmdrSkillData> skill = FindSkill(skillId);
            if (skill == nullptr)
                continue;
            node->Set(UnderscoreKey("Skill_Icon", n), skill->icon);
            node->Set(UnderscoreKey("OnSkillDetailInfo", n), NimbraValue::Function([self, skill] {
                          if (ChallengeDozadiRidPopupUI* popup = self.Get();
                              popup != nullptr && !popup->IsClosing())
                              popup->OnSelectActiveSkill(skill);
                      }));
        }
    }
}

// Here index is the slot number from 1 used in the keys, not the place in the lists.
void ChallengeDozadiRidPopupUI::RefreshSkin(int32_t index, const std::string& cardId)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set(UnderscoreKey("HaveSkin", index), SkinInven::HasCardSkinData(cardId));
    node->Set(UnderscoreKey("Skin", index), GetSkinImage(index, cardId));
}

// Not a plain getter: it also publishes IsNormalSkin for the slot. Without a skin inventory that
// flag is false although skinId is 0, which keeps "no skin data" apart from "normal skin in use".
std::string ChallengeDozadiRidPopupUI::GetSkinImage(int32_t index, const std::string& cardId)
{
    const std::shared_ptr<Account>& account = GetAccount();
    const SkinInven* inven = account != nullptr ? account->GetSkinInvenOrNull(cardId) : nullptr;
    const int32_t skinId = inven != nullptr ? inven->GetActiveSkin(cardId) : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set(UnderscoreKey("IsNormalSkin", index), inven != nullptr && skinId == 0);
    return inven != nullptr ? CardItemObj::SkinIcon(skinId) : std::string();
}

// With only aces 1 and 3 owned, index 1 fails and the search settles on index 0. With none owned
// the selection stays at -1, and neither way of entering sends a request.
void ChallengeDozadiRidPopupUI::InitSelect(int32_t index)
{
    if (IsOwned(index)) {
        Refresh(index);
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(mPlayerDataList.size()); ++i)
        if (IsOwned(i)) {
            Refresh(i);
            return;
        }
}

void ChallengeDozadiRidPopupUI::ChangeDozadiRid(int32_t index)
{
    if (index == mCurrentSelect)
        return;
    if (!IsOwned(index)) {
        LobbyUtil::ShowNotify(TextOrId(NotFoundKey), true);
        return;
    }
    PlayUISound2();
    // IsOwned has passed, so the list is not empty and the clamp's bounds are in order, as
    // std::clamp requires.
    Refresh(std::clamp(index, 0, static_cast<int32_t>(mPlayerDataList.size()) - 1));
}

// The selection is made only here: mCurrentPlayerData, which the request uses, and mCurrentSelect,
// which the ownership tests use, must change together. CurrentIndex is published from 0, unlike
// the numbered keys.
void ChallengeDozadiRidPopupUI::Refresh(int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || index < 0 || index >= static_cast<int32_t>(mPlayerDataList.size()))
        return;
    node->Set("Id", mPlayerDataList[static_cast<size_t>(index)]->unitId);
    mCurrentPlayerData = mPlayerDataList[static_cast<size_t>(index)];
    mCurrentSelect = index;
    node->Set("CurrentIndex", mCurrentSelect);
}

void ChallengeDozadiRidPopupUI::OnBattle()
{
    PlayUISound2();
    if (mCurrentSelect < 0)
        return;
    if (IsOwned(mCurrentSelect))
        DozadiRidEnterProcess(false);
    else
        LobbyUtil::ShowNotify(TextOrId(NotFoundKey), true);
}

void ChallengeDozadiRidPopupUI::OnShowAdsButton()
{
    PlayUISound2();
    // The popup may have closed by the time the ad reports back, so it is looked up again then. An
    // ad not watched sends nothing.
    Host::Ref<ChallengeDozadiRidPopupUI> self = this;
    Advertisement::StartAds(AdvertiseZone::torkaads_challenge_mode, [self](bool watched) {
        if (ChallengeDozadiRidPopupUI* popup = self.Get(); watched && popup != nullptr && !popup->IsClosing())
            popup->DozadiRidEnterProcess(true);
    });
}

void ChallengeDozadiRidPopupUI::OnAdsViewComplete()
{
    DozadiRidEnterProcess(true);
}

void ChallengeDozadiRidPopupUI::OnSkinButton(const std::string& cardId)
{
    PlayUISound2();
    Host::Ref<ChallengeDozadiRidPopupUI> self = this;
    SkinInfoUI::Open(cardId, nullptr, BattleUtil::GetUnitFactionPrefix(cardId), [self] {
        if (ChallengeDozadiRidPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->RefreshData();
    });
}

void ChallengeDozadiRidPopupUI::OnSelectActiveSkill(const std::shared_ptr<const CmdrSkillData>& skillData)
{
    if (skillData == nullptr || skillData->kind != CmdrSkillKind::active)
        return;
    LobbyUtil::PlayUISound("choiceCardSkillLobby");
    DetailInfoSkillUI* detail = DetailInfoSkillUI::Open();
    if (detail == nullptr)
        return;
    // A dynamic_cast of a null lobby gives null, so a missing lobby and missing faction data both
    // end in level 0.
    const LobbyUI* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    detail->Init(std::const_pointer_cast<CmdrSkillData>(skillData),
                 faction != nullptr ? faction->FactionLevel.Level : 0, nullptr, false, true, true, true);
}

// Both ways of entering end here. The medal cost is filled in for the ad entry too; WatchAd tells
// the two requests apart.
void ChallengeDozadiRidPopupUI::DozadiRidEnterProcess(bool isAd)
{
    ServerComm* comm = GetServerComm();
    if (mCurrentPlayerData == nullptr || comm == nullptr)
        return;
    // Blocks only after the checks, so an early return cannot leave the lobby blocked. The unblock
    // callback does not need the popup.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_EnterDozadiRid request;
    request.Faction = mCurrFaction;
    request.ChallengeId = mChallengeId;
    request.UseChallengeMedal = mEnterCost;
    request.UnitId = mCurrentPlayerData->unitId;
    request.WatchAd = isAd;
    request.DatasheetTag = Session() != nullptr ? Session()->DatasheetTag() : 0;
    Host::Ref<ChallengeDozadiRidPopupUI> self = this;
    // Unlike the button handlers, these do not test IsClosing, so an answer that arrives while the
    // popup is closing is still handled.
    comm->Send<S_EnterDozadiRid>(
        "EnterDozadiRid", request,
        [self](const S_EnterDozadiRid& reply, const std::any&) {
            if (ChallengeDozadiRidPopupUI* popup = self.Get())
                popup->DozadiRidEnterSuccess(reply);
        },
        [self](int32_t code, const std::any&) {
            if (ChallengeDozadiRidPopupUI* popup = self.Get())
                popup->DozadiRidEnterError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// The account is applied before the card is looked up, so the run starts with the level the
// updated account holds. The popup closes even when the card is missing and the notice is shown.
void ChallengeDozadiRidPopupUI::DozadiRidEnterSuccess(const S_EnterDozadiRid& reply)
{
    AccountExt::ApplyToTorkaAccount(reply.Account);
    if (mCurrentPlayerData != nullptr) {
        const std::shared_ptr<Account>& account = GetAccount();
        const CardInvenInfo card =
            account != nullptr ? account->GetCardInfo(mCurrentPlayerData->unitId) : CardInvenInfo{};
        if (card.IsValid()) {
            ClientDozadiRid::StartDozadiRid(mCurrentPlayerData, card.Level, mCurrFaction, mChallengeId,
                                            reply.WatchAd);
            if (mOnEnter) {
                const std::function<void()> onEnter = mOnEnter;
                onEnter();
            }
        } else {
            LobbyUtil::ShowNotify(TextOrId(NotFoundKey), true);
        }
    }
    Close(false);
}

// Leaves the popup open and the selection as it was, so the player can try again.
void ChallengeDozadiRidPopupUI::DozadiRidEnterError(int32_t code)
{
    // Negative codes are the client's own: the network layer has shown its notice.
    if (code >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace Torka
