/*
 * Binds one featured replay to a datayard node as keyed values and click actions. Init finds the
 * winner, turns the scores and players to the winner's side, and then fills either the top layout
 * or a grid row. The actions reach the item through a weak pointer, so the popup that holds the
 * item decides how long it lives. Whether a replay was already watched is shared by way of the
 * static FeaturedReplayPopupUI::CacheViewed, keyed by a hash of the replay's original data.
 * Watching marks the popup as playing, fades it out, reports the view and starts the simulator,
 * and fades the popup back in when nothing started.
 */
#include "Scripts/UI/FeaturedReplay/FeaturedReplayItem.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <cstdio>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Seconds passed to LobbyFunc::BlockUI when a replay is about to start.
constexpr float FeaturedItemWaitLabelDelay = 3.0f;
constexpr int32_t FeaturedItemMaxCards = 8;
constexpr int32_t FeaturedItemActiveSlots = 2;
constexpr int32_t FeaturedItemPassiveSlots = 4;
// The flag is set strictly above this value: level 14 does not count as the maximum, level 15
// does.
constexpr int32_t FeaturedItemMaxLevelAbove = 14;

void PlayFeaturedSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

void PlayFeaturedBuzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayBuzzSound();
}

bool FeaturedEndsWithAce(const std::string& id)
{
    constexpr std::string_view ace = "_Ace";
    // The size test must come first: for an id shorter than four characters the subtraction would
    // wrap around and compare would throw for a start beyond the end.
    return id.size() >= ace.size() && id.compare(id.size() - ace.size(), ace.size(), ace) == 0;
}

bool FeaturedPopupPlaying(const Host::Ref<FeaturedReplayPopupUI>& mother)
{
    // A popup that is already gone counts as not playing, so callers go on to their own null
    // checks.
    const FeaturedReplayPopupUI* popup = mother.Get();
    return popup != nullptr && popup->IsPlayingReplay();
}

template <class F> NimbraValue FeaturedAction(const std::shared_ptr<FeaturedReplayItem>& item, F action)
{
    // The node stores the function, and a strong pointer in it would keep the item alive as long
    // as the node. With the weak one, a click after the item is dropped does nothing, while the
    // lock holds the item for the whole action even if that action makes the popup let go of it.
    std::weak_ptr<FeaturedReplayItem> weak = item;
    return NimbraValue::Function([weak, action] {
        if (std::shared_ptr<FeaturedReplayItem> own = weak.lock())
            ((*own).*action)();
    });
}

}  // namespace

int32_t FeaturedReplayItem::FindWinnerIndex(const ReplayData& replayData, const std::string& winnerAccountId)
{
    const auto& players = replayData.MatchInfo.Players;
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].AccountId == winnerAccountId)
            return static_cast<int32_t>(i);
    return -1;
}

std::vector<MatchInfoData::Player> FeaturedReplayItem::SetupPlayer(const ReplayData& replayData,
                                                                   int32_t relavantPlayerIndex)
{
    return BattleHistoryUnitUI::SetupRelavantPlayer(replayData, relavantPlayerIndex);
}

int64_t FeaturedReplayItem::ViewedHash(const ReplayData& replayData)
{
    // Taken over the original data and not the parsed fields, so the same replay gives the same
    // key each time a list is loaded.
    return OstrelLib::LUtil::CrunchHash(OstrelLib::LUtil::MD5Hash(replayData.OriginalData));
}

Faction FeaturedReplayItem::Init(FeaturedReplayPopupUI* featuredReplayUI, Nimbra::NimbraDatayard* datayard,
                                 const ReplayFeaturedInfo& replayInfo,
                                 std::shared_ptr<const ReplayData> replayData, int32_t index)
{
    mMother = featuredReplayUI;
    mDatayard = datayard;
    mReplayInfo = replayInfo;
    mReplayData = std::move(replayData);
    // The references and the info are stored before this test, so the getters work on an unbound
    // item, but the hash stays 0 and nothing is published.
    if (datayard == nullptr || mReplayData == nullptr)
        return Faction::none;
    const ReplayData& replay = *mReplayData;
    mViewedHash = ViewedHash(replay);

    const auto count = static_cast<int32_t>(replay.MatchInfo.Players.size());
    // A winner who is not found gives -1, which is raised to 0 so that the index can be used. The
    // first player would then pass for the winner, which is why the popup drops such entries
    // before calling Init.
    mWinnerPlayerIndex = std::max(0, FindWinnerIndex(replay, mReplayInfo.WinnerAccountId));
    // The first half of the player list is one team with Score1, the second half the red team with
    // Score2. With two players and the winner at index 1, 1 >= 1 makes the winner red; scores of 1
    // and 3 are then shown as 3 for the player and 1 for the enemy.
    mIsWinnerPlayerRedTeam = mWinnerPlayerIndex >= count / 2;
    mWinnerPlayerScore = mIsWinnerPlayerRedTeam ? replay.ReplayResult.Score2 : replay.ReplayResult.Score1;
    mLoserPlayerScore = mIsWinnerPlayerRedTeam ? replay.ReplayResult.Score1 : replay.ReplayResult.Score2;
    // Reordered for display, so positions in mPlayers need not match the replay.
    // mWinnerPlayerIndex stays an index into the replay's own players, and that is what the
    // simulator, the details and the share popup are given.
    mPlayers = SetupPlayer(replay, mWinnerPlayerIndex);

    Nimbra::NimbraDatayard& node = *datayard;
    // Throws unless a shared_ptr already owns the item, so it must be created with make_shared
    // before Init is called.
    const std::shared_ptr<FeaturedReplayItem> self = shared_from_this();
    const auto& data = GetGameData();
    // A replay of another data hash or version cannot be watched here: its button is hidden.
    node.Set("IsShowButton", replay.Playable());
    node.Set("ViewButton", FeaturedAction(self, &FeaturedReplayItem::OnViewButton));
    node.Set("PlayerScore", mWinnerPlayerScore);
    node.Set("EnemyScore", mLoserPlayerScore);
    node.Set("WinnerRanking", mReplayInfo.WinnerRanking);
    node.Set("LoserRanking", mReplayInfo.LoserRanking);
    node.Set("ShowViewsCount",
             data != nullptr && data->FeaturedReplayData != nullptr && data->FeaturedReplayData->showViews);
    node.Set("ShowDetailInfoPopup", FeaturedAction(self, &FeaturedReplayItem::OnShowDetailInfoPopup));
    node.Set("Viewed", FeaturedReplayPopupUI::CacheViewed.contains(mViewedHash));
    node.Set("ShareFeatured", FeaturedAction(self, &FeaturedReplayItem::OnShareFeaturedReplay));
    // Reads mReplayInfo and mViewedHash, so it has to come after both are set.
    RefreshViewCount();
    // The index is the popup's running item count, so 0 is the first item it made.
    if (index == 0)
        SetTopReplay();
    else
        SetGridReplay();
    node.ReservePropagate(false);
    // Set by SetPlayerInfo, so it is still none when the replay has no players to show.
    return mFaction;
}

// The top replay gets player details but no skills, cards or profile action; those are published
// for grid rows.
void FeaturedReplayItem::SetTopReplay()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    for (std::size_t i = 0; i < mPlayers.size(); ++i)
        SetPlayerInfo(node, mPlayers[i], i == 0 ? "Player" : "Enemy");
}

void FeaturedReplayItem::SetGridReplay()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    if (!mPlayers.empty())
        SetPlayerInfo(node, mPlayers[0], "Player");
    if (mPlayers.size() > 1)
        SetPlayerInfo(node, mPlayers[1], "Enemy");
    // Skills and cards are published without a prefix, so a row has room for one deck, that of the
    // first displayed player.
    if (!mPlayers.empty()) {
        SkillInfo(mPlayers[0]);
        CardInfo(mPlayers[0]);
    }
    node.Set("ShowProfileButtonPopup",
             FeaturedAction(shared_from_this(), &FeaturedReplayItem::OnShowProfileButton));
}

void FeaturedReplayItem::SetPlayerInfo(Nimbra::NimbraDatayard& node, const MatchInfoData::Player& player,
                                       const std::string& prefix)
{
    // Names players typed show as written, never as label markup.
    node.Set(prefix + "Name", player.UserName.empty() ? TextOrId("General.TempUserName")
                                                      : Host::Label::EscapeMarkup(player.UserName));
    node.Set(prefix + "FactionLevel", player.FactionLevel);
    node.Set(prefix + "CorpsName", player.CorpsName.empty() ? TextOrId("Corps.Text.NoCorps")
                                                            : Host::Label::EscapeMarkup(player.CorpsName));
    node.Set(prefix + "CorpsBadge", CorpsUtil::GetBadgeImage(player.CorpsBadge));
    node.Set(prefix + "Category", player.CmdrCategory());
    node.Set(prefix + "SkillScore", player.SkillScore);
    // Under 60 seconds reads as just now; from 60 on it is a time followed by the "Prev" text. A
    // finish time ahead of the local clock gives a negative value and also reads as just now.
    const int32_t elapsed = OstrelLib::LDateTime::Now() - mReplayData->ReplayResult.BattleFinishTime;
    std::string finished;
    if (elapsed >= 60) {
        TorkaString* strings = String();
        const std::string time =
            strings != nullptr ? strings->RemainTimeStr(elapsed, true) : std::to_string(elapsed);
        finished = time + " " + SystemMessageOrId("Prev");
    } else {
        finished = SystemMessageOrId("JustNow");
    }
    node.Set("BattleFinishedTime", finished);
    // Taken from the first displayed player, not from the one passed in, so the calls for both
    // sides agree. The popup filters its rows by this faction.
    if (!mPlayers.empty())
        mFaction = mPlayers[0].CmdrFaction();
}

void FeaturedReplayItem::SkillInfo(const MatchInfoData::Player& player)
{
    if (player.DeckData == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // Captured by the click handlers below, so the deck and its skills stay alive for as long as
    // the node keeps those handlers.
    const std::shared_ptr<RunningDeckData> deck = player.DeckData;
    const int32_t level = player.FactionLevel;
    int32_t active = 0;
    int32_t passive = 0;
    Host::Ref<Nimbra::NimbraDatayard> ref = mDatayard.Get();
    for (const auto& skill : deck->Skills) {
        if (skill == nullptr)
            continue;
        // Active skills are numbered from 1 in deck order. A third one fails the slot test, is not
        // passive either, and is left out.
        if (skill->kind == CmdrSkillKind::active && active < FeaturedItemActiveSlots) {
            const std::string n = std::to_string(++active);
            node.Set("ActiveSkillIcon_" + n, NimbraValue(skill->icon));
            node.Set("ShowDetailActiveSkillInfo_" + n, NimbraValue::Function([deck, skill, level] {
                         ShowReplaySkillDetail(deck->Skills, skill, level);
                     }));
        } else if (skill->kind == CmdrSkillKind::passive && passive < FeaturedItemPassiveSlots) {
            ++passive;
            // Published under its depth, not its position.
            const std::string d = std::to_string(skill->depth);
            const std::string infoKey = "PassiveSkillInfo_" + d;
            node.Set("PassiveSkill_" + d, skill->id);
            node.Set("PassiveSkillIcon_" + d, skill->icon);
            // The info starts folded; the handler below flips this same key on each click.
            node.Set(infoKey, false);
            node.Set("ShowDetailPassiveSkillInfo_" + d, NimbraValue::Function([ref, infoKey] {
                         if (Nimbra::NimbraDatayard* own = ref.Get()) {
                             // Kept in a local because the pointer from Get<bool> points into it.
                             // A value that is absent or not a bool counts as hidden, so the click
                             // shows the info.
                             const Nimbra::NimbraValue value = own->Get(infoKey);
                             const bool* shown = value.Get<bool>();
                             own->Set(infoKey, !(shown != nullptr && *shown));
                             own->ReservePropagate(false);
                         }
                         PlayFeaturedSound(false);
                     }));
        }
    }
    // Empties the icons of unused active slots: with one active skill, active is 1 and slot 2 is
    // cleared.
    for (int32_t n = active + 1; n <= FeaturedItemActiveSlots; ++n)
        node.Set("ActiveSkillIcon_" + std::to_string(n), NimbraValue());
}

void FeaturedReplayItem::CardInfo(const MatchInfoData::Player& player)
{
    if (player.DeckData == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const std::shared_ptr<RunningDeckData> deck = player.DeckData;
    const std::string category = player.CmdrCategory();
    const Faction deckFaction = player.CmdrFaction();
    int32_t mpSum = 0;
    for (std::size_t i = 0; i < deck->Cards.size() && i < static_cast<std::size_t>(FeaturedItemMaxCards);
         ++i) {
        const std::shared_ptr<CardData>& card = deck->Cards[i];
        if (card == nullptr)
            continue;
        // Numbered by place in the deck and not by cards published: when the third card is null,
        // the fourth still goes out as "_4".
        const std::string n = std::to_string(i + 1);
        // The level list may be shorter than the card list; a card without an entry gets level 0.
        const int32_t level = i < deck->CardLevels.size() ? deck->CardLevels[i] : 0;
        const std::string color = LobbyUtil::RarityColor(card->rarity);
        // The first card alone can be the active ace, and only when its id ends in "_Ace"; the
        // same card further back is treated as an ordinary one.
        const bool activeAce = i == 0 && FeaturedEndsWithAce(card->id);
        mpSum += card->mpCost;
        node.Set("CardRarityColor_" + n, color.empty() ? NimbraValue() : NimbraValue(color));
        node.Set("Card_" + n, card->id);
        node.Set("CardImage_" + n, card->image);
        node.Set("CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
        node.Set("CardLevel_" + n, level);
        node.Set("IsMaxLevel_" + n, level > FeaturedItemMaxLevelAbove);
        node.Set("ShowDetailUnitInfo_" + n,
                 NimbraValue::Function([deck, id = card->id, level, activeAce, category, deckFaction] {
                     PlayFeaturedSound(true);
                     const std::shared_ptr<Account>& account = GetAccount();
                     const bool shared =
                         account != nullptr && account->GetSharedCardUnitFactionOrNull(id) != nullptr;
                     // A card counts as lend-lease when its id belongs to another faction than the
                     // deck's commander and the account does not list it as shared. This is worked
                     // out at the click, so it follows the account as it is then; without an
                     // account nothing counts as shared.
                     const bool lendLease = BattleUtil::GetFactionPrefix(id) != deckFaction && !shared;
                     const CmdrCardChange change = CmdrCardChange::CreateFromSkills(deck->Skills);
                     DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::FeaturedReplayItem, id, level);
                     DetailInfoUnitUI::Open(param.InitFeaturedReplayItem(lendLease, activeAce, category),
                                            &change);
                 }));
        if (i == 0)
            node.Set("IsActiveAce", activeAce);
    }
    // The sum over the full deck of eight, whatever the deck holds.
    char average[32];
    // Eight cards costing 30 in total give 3.75, printed as 3.8; six cards costing 24 give 3.0 and
    // not 4.0.
    std::snprintf(average, sizeof average, "%.1f", static_cast<double>(mpSum) / AverageMpDivisor);
    TorkaString* strings = String();
    node.Set("AverageMp",
             strings != nullptr ? strings->ApplyDecimalSeparator(average) : std::string(average));
}

void FeaturedReplayItem::RefreshViewCount()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Adds the viewer's own watch to the count that came with the list: 41 becomes 42 once the
    // hash is in the cache. The cache holds a hash once, so watching again does not raise the
    // shown number further.
    const int32_t count =
        mReplayInfo.ViewsCount + (FeaturedReplayPopupUI::CacheViewed.contains(mViewedHash) ? 1 : 0);
    node->Set("ReplayViewsCount", TextOrId("Replay.CorpsShare.CheckCount") + " " + std::to_string(count));
    node->ReservePropagate(false);
}

// The arena's league title when the game data has a row with a league level, otherwise the arena
// word and its number. mReplayData must be set, which OnViewButton checks before it gets here.
std::string FeaturedReplayItem::LobbyBgTitle() const
{
    const ArenaType arena = mReplayData->MatchInfo.ArenaNum;
    if (const auto& data = GetGameData()) {
        const auto row = data->ArenaData.find(arena);
        if (row != data->ArenaData.end() && row->second != nullptr &&
            row->second->leagueLevel != LeagueLevel::none)
            return TextOrId("SeasonRank." +
                            std::string(OstrelLib::LEnum<LeagueLevel>::ToString(row->second->leagueLevel)) +
                            ".Title");
    }
    return SystemTextOrId("Arena") + " " + std::to_string(static_cast<int32_t>(arena));
}

void FeaturedReplayItem::OnViewButton()
{
    FeaturedReplayPopupUI* mother = mMother.Get();
    if (mReplayData == nullptr || mother == nullptr)
        return;
    // As the chat's shares do: a replay this client cannot replay faithfully is refused with a notice.
    if (!mReplayData->Playable()) {
        LobbyUtil::ShowNotify(TextOrId("Replay.Play.CantShow"), true);
        return;
    }
    // Turns away a second click that comes before the popup has finished fading.
    if (mother->IsPlayingReplay())
        return;
    // Set before the slower steps, so the watch, details and share actions are already refused
    // while the replay starts.
    mother->SetPlayingReplay();
    LobbyFunc::BlockUI(FeaturedItemWaitLabelDelay);
    PlayFeaturedSound(false);
    FeaturedReplayPopupUI::FadeOut();
    // The success handler is empty: the start below does not wait for the reply, and the shown
    // count comes from the local cache instead.
    if (ServerComm* comm = GetServerComm()) {
        C_FeaturedReplayViewCount request;
        request.ViewsFieldHash = FeaturedReplayUtil::GetViewsFieldHash(mReplayData->OriginalData);
        request.IsTeam = false;
        const AccountFaction* current = LobbyUtil::LobbyOrCurrentFactionData();
        request.Faction = current != nullptr ? current->Faction : LobbyUtil::LobbyFaction();
        comm->Send<S_FeaturedReplayViewCount>("ReplayFeaturedIncrementViews", request, {});
    }
    Simulator* simulator = nullptr;
    // A throw leaves simulator null, so it takes the same way back as a start that returned
    // nothing, with an error notice on top.
    try {
        simulator =
            Simulator::StartReplay(mReplayData, mWinnerPlayerIndex, ReplayViewType::FeaturedReplayPopup, {});
    } catch (const std::exception&) {
        LobbyUtil::ShowGenericError();
    }
    if (simulator == nullptr) {
        // Nothing started: the popup comes back and the input is free again.
        LobbyFunc::UnblockUI();
        FeaturedReplayPopupUI::FadeIn();
    } else if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI()) {
        // Puts the replay's map and arena title behind the battle tab; the override is temporary
        // and needs the started simulator for its map index.
        if (BattleUI* tab = lobby->GetTab<BattleUI>())
            tab->TemporarilyOverrideLobbyBgMap(simulator->Renderer().MapIndex, LobbyBgTitle());
    }
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Viewed", true);
    // Must come before RefreshViewCount, which looks the hash up. An entry already there is left
    // as it is, and the popup writes the cache to local data when it closes.
    FeaturedReplayPopupUI::CacheViewed.try_emplace(mViewedHash, true);
    RefreshViewCount();
}

void FeaturedReplayItem::OnShowDetailInfoPopup()
{
    if (FeaturedPopupPlaying(mMother) || mReplayData == nullptr)
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (auto* popup =
                manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName))
            popup->InitFeaturedReplay(mDatayard.Get(), mReplayData, mWinnerPlayerIndex);
}

void FeaturedReplayItem::OnShowProfileButton()
{
    if (mPlayers.empty())
        return;
    // A copy, so the names passed on stay valid even if mPlayers changes during the call.
    const MatchInfoData::Player player = mPlayers[0];
    PlayFeaturedSound(true);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // The tooltip goes under the row's parent; a row without one serves as the parent itself.
    Nimbra::NimbraDatayard* parent = node != nullptr ? node->Parent() : nullptr;
    ProfileUI::ShowProfileTooltip(parent != nullptr ? parent : node, node, player.AccountId, player.UserName,
                                  player.CmdrFaction(), "", mPlayers.size() > 1);
}

void FeaturedReplayItem::OnShareFeaturedReplay()
{
    if (FeaturedPopupPlaying(mMother) || mReplayData == nullptr)
        return;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // Sharing goes to the corps, so a player without one gets a notice and the buzz, and no share
    // popup opens.
    if (lobby == nullptr || !lobby->HaveCorps()) {
        LobbyUtil::ShowNotify(TextOrId("Replay.CombatResult.CorpsNotJoin"), true);
        PlayFeaturedBuzz();
        return;
    }
    PlayFeaturedSound(false);
    // The callback captures the popup's reference and not this item, so it may run after the item
    // is gone; if the popup is gone too, it does nothing.
    Host::Ref<FeaturedReplayPopupUI> mother = mMother;
    CorpsSharePopupUI::OpenFeaturedReplay(
        mDatayard.Get(), *mReplayData,
        [mother] {
            if (FeaturedReplayPopupUI* popup = mother.Get())
                popup->Close(false);
        },
        mWinnerPlayerIndex);
}

}  // namespace Torka
