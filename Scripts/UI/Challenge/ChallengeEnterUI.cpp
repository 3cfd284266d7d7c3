/*
 * Carries one challenge from the choice of a medal cost to the start of its battle. Init must run
 * first: it installs the node and selects the first cost, and OnChangeCostMedal then steps through
 * the list and updates the reward preview. OnEnterChallenge checks medals, opening state and deck,
 * then opens either the ace popup, which sends its own request, or the deck chooser, whose pick
 * OnApplyDeck sends as the match request. mCostMedalCountStr holds the chosen cost for display and
 * request alike, and mIsBattleStart keeps a second match request from starting while one is under
 * way.
 */
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The entries of a comma list, empty ones dropped, each kept as written.
std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        // "10,,30" gives "10" and "30": an empty entry takes no place, so later ones move up. A
        // trailing comma adds nothing.
        if (end > start)
            entries.emplace_back(text.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return entries;
}

// The number a text holds (surrounding blanks allowed); 0 when it holds none.
int32_t ParseIntOrZero(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: " 20 " gives 20, while "20x", an empty text and a number
    // beyond int32_t give 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Falls back to the bare count when there is no string table or the text comes back empty.
std::string CardCountTextOrCount(const std::string& count)
{
    const OstrelLib::LStringParam param("CardCount", count);
    TorkaString* strings = String();
    std::string text = strings != nullptr ? strings->SystemText("CardCount", &param) : std::string();
    return !text.empty() ? text : count;
}

// A crate's gold: the one amount, or "{0} - {1}" of its range.
std::string GoldText(const RewardBoxData& box)
{
    if (box.gold.min == box.gold.max)
        return std::to_string(box.gold.min);
    return fmt::format("{} - {}", box.gold.min, box.gold.max);
}

// The lobby's faction takes precedence. The medal check and the requests both ask here, so they
// follow the same rule.
Faction LobbyOrDeviceFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::CurrentFaction();
}

const AccountFaction* LobbyOrDeviceFactionData()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(LobbyOrDeviceFaction()) : nullptr;
}

}  // namespace

ChallengeEnterUI::ChallengeEnterUI(const ChallengeEnterUI& other) : Cloneable(other) {}

ChallengeEnterUI::~ChallengeEnterUI() = default;

// Can run again for another challenge: it clears the battle guard and returns to the first cost. A
// null parent attaches the node to NimbraRoot() instead.
void ChallengeEnterUI::Init(Nimbra::NimbraDatayard* parent,
                            std::shared_ptr<const Torka::ChallengeData> challengeData,
                            std::function<void()> onEnter)
{
    mIsBattleStart = false;
    mChallengeData = std::move(challengeData);
    mOnEnter = std::move(onEnter);
    const std::vector<std::string> costs = CostList();
    mCostMedalCountStr = costs.empty() ? std::string() : costs.front();

    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Host::Ref<ChallengeEnterUI> self = this;
    node.Set("OnEnter", NimbraValue::Function([self] {
                 if (ChallengeEnterUI* panel = self.Get())
                     panel->OnEnterChallenge();
             }));
    node.Set("OnChangeCostMedal", NimbraValue::Function([self](int32_t step) {
                 if (ChallengeEnterUI* panel = self.Get())
                     panel->OnChangeCostMedal(step);
             }));
    std::string mode(mChallengeData != nullptr
                         ? OstrelLib::LEnum<ChallengeMode>::ToString(mChallengeData->mode)
                         : std::string_view());
    // Turns "none" into "None"; without challenge data the name is empty and has no first letter
    // to change.
    if (!mode.empty())
        mode[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
    node.Set("ModeType", mode);
    node.Set("FactionLevel", Const::FixedLevel);
    // A step of 0 moves nothing but publishes buttons, cost and reward for the first entry. It
    // needs mDatayard, so it comes after the install.
    OnChangeCostMedal(0);
}

std::vector<std::string> ChallengeEnterUI::CostList() const
{
    return mChallengeData != nullptr ? SplitList(mChallengeData->enterCostChallengeMedal)
                                     : std::vector<std::string>();
}

// The cost is stored as text, by which OnChangeCostMedal finds its place in the list, and becomes
// a number here. No list or a non-numeric entry counts as 0.
int32_t ChallengeEnterUI::ChosenCost() const
{
    return ParseIntOrZero(mCostMedalCountStr);
}

// Missing faction or challenge info counts as 0 medals, which is enough only for a cost of 0.
bool ChallengeEnterUI::HasEnoughMedal() const
{
    const AccountFaction* faction = LobbyOrDeviceFactionData();
    const int32_t medals =
        faction != nullptr && faction->ChallengeInfo != nullptr ? faction->ChallengeInfo->ChallengeMedal : 0;
    return medals >= ChosenCost();
}

void ChallengeEnterUI::PublishEnoughMedal()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("EnoughChallengeMedal", HasEnoughMedal());
}

// With costs 10, 20, 30 and 20 chosen, a step of 1 makes i 2: increase is disabled, decrease
// enabled and 30 chosen. One more step makes i 3: the flags come out the same and the early return
// keeps 30.
void ChallengeEnterUI::OnChangeCostMedal(int32_t addCount)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::vector<std::string> costs = CostList();
    if (node == nullptr || costs.empty())
        return;
    // The place is found by comparing text, so the list is expected to hold each cost once.
    const auto found = std::find(costs.begin(), costs.end(), mCostMedalCountStr);
    const int32_t count = static_cast<int32_t>(costs.size());
    const int32_t i = (found != costs.end() ? static_cast<int32_t>(found - costs.begin()) : -1) + addCount;
    node->Set("EnableIncreaseMedal", i < count - 1);
    node->Set("EnableDecreaseMedal", i > 0);
    if (i < 0 || i >= count)
        return;
    mCostMedalCountStr = costs[static_cast<size_t>(i)];
    PublishEnoughMedal();
    node->Set("EnterCostChallengeMedal", CardCountTextOrCount(mCostMedalCountStr));
    node->Set("Challenge_Cost", mCostMedalCountStr);
    // mChallengeData is not null here, or the cost list would have been empty. Costs and rewards
    // are paired by place; if the reward list is shorter, the preview keeps its last values.
    const std::vector<std::string> rewards = SplitList(mChallengeData->rewardId);
    if (i < static_cast<int32_t>(rewards.size()))
        PreviewReward(rewards[static_cast<size_t>(i)]);
}

// Shows a reward row's span by its first and last non-empty value, so the row must list them from
// lowest to highest. An unknown id, an empty row or a type other than box and gold changes
// nothing.
void ChallengeEnterUI::PreviewReward(const std::string& rewardId)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    if (node == nullptr || data == nullptr)
        return;
    const auto row = data->ChallengeRewardData.find(rewardId);
    if (row == data->ChallengeRewardData.end() || row->second == nullptr)
        return;
    std::vector<std::string> values;
    for (const std::string& value : row->second->rewardValue)
        if (!value.empty())
            values.push_back(value);
    if (values.empty())
        return;
    const std::string& type = row->second->rewardType;
    if (type == "box") {
        // The two crates are looked up separately, so a missing one leaves just its own pair of
        // keys unchanged.
        if (const auto lowest = ChallengeUtil::GetBoxData(ArenaType::none, values.front())) {
            node->Set("MinGold", GoldText(*lowest));
            node->Set("MinTotalCard", CardCountTextOrCount(std::to_string(lowest->totalCardCount)));
        }
        const auto highest = ChallengeUtil::GetBoxData(ArenaType::none, values.back());
        if (highest == nullptr)
            return;
        node->Set("MaxGold", GoldText(*highest));
        node->Set("MaxTotalCard", CardCountTextOrCount(std::to_string(highest->totalCardCount)));
    } else if (type == "gold") {
        node->Set("MinGold", ParseIntOrZero(values.front()));
        node->Set("MaxGold", ParseIntOrZero(values.back()));
    }
}

// Each refusal returns before the ace popup or the deck chooser opens. No request is sent from
// here.
void ChallengeEnterUI::OnEnterChallenge()
{
    LobbyUtil::PlayButtonSound(false);
    if (mChallengeData == nullptr)
        return;
    if (!HasEnoughMedal()) {
        LobbyUtil::ShowNotify(TextOrId("Challenge.SystemMessage.NotEnoughChallengeMedal"), true);
        return;
    }
    const AccountFaction* faction = LobbyOrDeviceFactionData();
    if (faction == nullptr || faction->ChallengeRotationInfo == nullptr ||
        faction->ChallengeRotationInfo->IsClose()) {
        LobbyUtil::ShowNotify(TextOrId("Challenge.EnterInfo.NotOpen"), true);
        return;
    }
    LobbyUI* lobby = dynamic_cast<LobbyUI*>(Lobby());
    if (BattleUI* battle = lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
        battle != nullptr && !battle->IsValidLastCard()) {
        // lobby needs no test of its own: battle is found only through it and is not null here.
        LendLeaseEpicBattleRejectPopupUI::Open(*lobby);
        return;
    }
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    // This challenge is entered with an ace, not a deck, so it branches off before the deck
    // lookup. The popup gets the cost chosen now and does not use mIsBattleStart.
    if (mChallengeData->id == "dozadiRid") {
        if (auto* popup = manager->AddLayer<ChallengeDozadiRidPopupUI>("Challenge_DozadiRid_Popup"))
            popup->Init(LobbyOrDeviceFaction(), ChosenCost(), mOnEnter, mChallengeData->id);
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    auto* chooser = manager->AddLayer<InstantDeckSelectorPopupUI>("Challenge_Troop_Popup");
    if (chooser == nullptr)
        return;
    Host::Ref<ChallengeEnterUI> self = this;
    chooser->Init(
        mDatayard.Get(), AccountExt::GetCmdrCategory(*account), AccountExt::GetCurrentPreset(*account),
        account->GetSharedCardUnitFactions(LobbyOrDeviceFaction()),
        [self](const std::string& category, int32_t preset) {
            if (ChallengeEnterUI* panel = self.Get())
                panel->OnApplyDeck(category, preset);
        },
        BattleModeBits::fixedLevel, mChallengeData->id, false);
}

// A pick made while a request is under way is ignored. Each early return after the guard is set
// clears it again, as do the failed replies; after a successful start it stays set until Init or
// RefreshBattleStart.
void ChallengeEnterUI::OnApplyDeck(const std::string& category, int32_t presetIndex)
{
    if (mIsBattleStart || mChallengeData == nullptr)
        return;
    mIsBattleStart = true;
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance()) {
        // The player may try again once the window is over: the guard does not outlive the notice.
        mIsBattleStart = false;
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        mIsBattleStart = false;
        return;
    }
    C_MatchChallenge request;
    request.Faction = LobbyOrDeviceFaction();
    request.ChallengeId = mChallengeData->id;
    // Read when sending, not when the chooser was opened, so the request carries the cost selected
    // at this moment.
    request.UseChallengeMedal = ChosenCost();
    request.CmdrCategory = category;
    request.PresetIndex = presetIndex;
    const LobbyUI* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    if (const CorpsBasicInfo* corps = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr) {
        request.CorpsName = corps->Name;
        request.CorpsBadge = corps->BadgeId;
    }
    request.DatasheetTag = Session() != nullptr ? Session()->DatasheetTag() : 0;
    // No early return follows, so the block cannot be left behind by one. The unblock callback
    // does not need the panel.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<ChallengeEnterUI> self = this;
    comm->Send<S_MatchChallenge>(
        "MatchChallenge", request,
        [self](const S_MatchChallenge& reply, const std::any&) {
            if (ChallengeEnterUI* panel = self.Get())
                panel->OnMatchSuccess(reply);
        },
        [self](int32_t code, const std::any&) {
            if (ChallengeEnterUI* panel = self.Get())
                panel->OnMatchError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// The account is applied before the room is looked at, so its changes are kept even when the
// battle cannot be started.
void ChallengeEnterUI::OnMatchSuccess(const S_MatchChallenge& reply)
{
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    ClientRoom* room = Room();
    // An empty fault means no failure. A missing battle room and an exception while joining share
    // one branch, which logs the cause, releases the guard and shows the error.
    std::string fault = reply.BattleRoom == nullptr ? "the answer carries no battle room" : "";
    if (fault.empty() && room != nullptr) {
        try {
            room->StartBattleRoom(*reply.BattleRoom, false);
        } catch (const std::exception& e) {
            fault = std::string("its battle room cannot be joined: ") + e.what();
        }
    }
    if (!fault.empty()) {
        OstrelLib::LDebug::Warn("MatchChallenge: {}", fault);
        mIsBattleStart = false;
        LobbyUtil::ShowGenericError();
        return;
    }
    // Comes after StartBattleRoom because the map index is read from the joined battle room.
    if (const ClientBattleRoom* battleRoom = room != nullptr ? room->BattleRoom() : nullptr)
        LobbyShell::OverrideLobbyBgMap(battleRoom->Renderer().MapIndex,
                                       ChallengeUtil::GetChallengeModeTitle(
                                           mChallengeData ? mChallengeData->mode : ChallengeMode::none));
    if (mOnEnter) {
        // The local copy keeps the callable alive even if the callback destroys this panel;
        // nothing touches the panel afterwards.
        const std::function<void()> onEnter = mOnEnter;
        onEnter();
    }
}

// The guard is released whatever the code, so the player can try again. Negative codes show no
// notice here.
void ChallengeEnterUI::OnMatchError(int32_t code)
{
    mIsBattleStart = false;
    // The request names its datasheet by the session's tag; this code makes the session refresh
    // the datasheet before the error is shown.
    if (code == static_cast<int32_t>(E_Challenge::Datasheet)) {
        if (TorkaSession* session = Session())
            session->RefreshDatasheet(nullptr, true);
        LobbyUtil::ShowGenericError();
    } else if (code >= 0) {
        LobbyUtil::ShowGenericError();
    }
}

// A successful start leaves the guard set, so without this call or a new Init, OnApplyDeck would
// ignore further picks. The medal flag is published again because the account may have changed
// since.
void ChallengeEnterUI::RefreshBattleStart()
{
    mIsBattleStart = false;
    PublishEnoughMedal();
}

}  // namespace Torka
