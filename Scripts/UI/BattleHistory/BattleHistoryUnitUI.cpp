/*
 * Turns one stored replay into the published keys of a history row and answers the row's buttons.
 * Init picks the relevant player, derives side, scores and display order from that index and
 * publishes them; the button handlers later read the members it left behind, so Init has to come
 * first. Two player orders live side by side: mRelavantPlayerIndex counts in the replay's own
 * list, while mRelavantPlayers is sorted for display. Profile buttons and the 2v2 cards use the
 * display order, the 1v1 keys and the 1v1 detail popup the list order. The share state is the part
 * that is refreshed after binding.
 */
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeTroopPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <charconv>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Seconds after a press of the view button in which this row ignores further presses.
constexpr double PlayingBlockSeconds = 1.0;

std::string RowFactionName(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::ToString(faction));
}

// Names players typed show as written, never as label markup.
std::string RowCorpsName(const std::string& corpsName)
{
    // Only a typed corps name is escaped; the text for a player without a corps is published as
    // TextOrId returns it.
    return corpsName.empty() ? TextOrId("Corps.Text.NoCorps") : Host::Label::EscapeMarkup(corpsName);
}

// A player's card under `prefix`: the name as shown, level, corps, commander and skill score.
void PublishPlayerCard(Nimbra::NimbraDatayard& node, const std::string& prefix,
                       const MatchInfoData::Player& player, const std::string& name)
{
    // The prefix is joined to the key without a separator: "Enemy" gives "EnemyName" and
    // "EnemySkillScore", an empty prefix gives "Name" and "SkillScore". `name` is published as it
    // comes, so the caller has to escape a typed name first.
    node.Set(prefix + "Name", name);
    node.Set(prefix + "FactionLevel", player.FactionLevel);
    node.Set(prefix + "CorpsName", RowCorpsName(player.CorpsName));
    node.Set(prefix + "CorpsBadge", CorpsUtil::GetBadgeImage(player.CorpsBadge));
    node.Set(prefix + "Category", player.CmdrCategory());
    node.Set(prefix + "Faction", RowFactionName(player.CmdrFaction()));
    node.Set(prefix + "SkillScore", player.SkillScore);
}

void PlayRowSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

void PlayRowBuzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayBuzzSound();
}

// The display position of a profile button's argument (1-based; unparsable text counts as 1).
int32_t ProfilePosition(const std::string& arg)
{
    int32_t position = 1;
    const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), position);
    // The whole argument has to be a number: "2" gives 2, while "2x", "+2" and an empty argument
    // fall back to 1. "0" and negative numbers do parse and are returned, so the caller must check
    // the range.
    if (error != std::errc() || end != arg.data() + arg.size())
        position = 1;
    return position;
}

}  // namespace

int32_t BattleHistoryUnitUI::FindRelavantPlayerIndex(const std::vector<MatchInfoData::Player>& players,
                                                     Faction relavantFaction)
{
    // Scans in list order and returns the index of the first match. -1 stands for no match, which
    // is why the rules below test for >= 0: index 0 is a valid hit.
    const auto first = [&players](const std::function<bool(const MatchInfoData::Player&)>& rule) {
        for (std::size_t i = 0; i < players.size(); ++i)
            if (rule(players[i]))
                return static_cast<int32_t>(i);
        return -1;
    };
    const std::shared_ptr<Account>& account = GetAccount();
    // An empty own id skips this rule, as it would otherwise match a player whose AccountId is
    // empty too.
    if (account != nullptr && !account->Id.empty())
        if (const int32_t found = first([&](const auto& p) { return p.AccountId == account->Id; });
            found >= 0)
            return found;
    // HaveCorps is asked first so that the corps id is compared only when the lobby really has a
    // corps.
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI(); lobby != nullptr && lobby->HaveCorps())
        if (const int32_t found = first([&](const auto& p) { return p.CorpsId == lobby->CorpsId(); });
            found >= 0)
            return found;
    // With Faction::none both the faction and the alliance rule are skipped. Init passes none, so
    // for a row the draw follows directly after the corps rule.
    if (relavantFaction != Faction::none) {
        if (const int32_t found = first([&](const auto& p) { return p.CmdrFaction() == relavantFaction; });
            found >= 0)
            return found;
        // The alliance is tried only after the whole list has been searched for the exact faction,
        // so an exact match later in the list wins over an ally earlier in it.
        const Alliance alliance = BattleExtension::Alliance(relavantFaction);
        if (const int32_t found =
                first([&](const auto& p) { return BattleExtension::Alliance(p.CmdrFaction()) == alliance; });
            found >= 0)
            return found;
    }
    // The draw can differ from call to call. Init therefore calls this method once and keeps the
    // index, so that side, scores and player order all speak of the same player.
    return players.empty() ? 0 : OstrelLib::LRandom::RandIndex(static_cast<int32_t>(players.size()));
}

std::vector<MatchInfoData::Player> BattleHistoryUnitUI::SetupRelavantPlayer(const ReplayData& replayData,
                                                                            int32_t relavantPlayerIndex)
{
    const std::vector<MatchInfoData::Player>& players = replayData.MatchInfo.Players;
    std::vector<int32_t> order;
    if (players.size() <= 3) {
        // For a 1v1, index 1 gives {1, 0} and index 0 keeps the list order, so the relevant player
        // comes first either way.
        order = relavantPlayerIndex == 1 ? std::vector<int32_t>{1, 0} : std::vector<int32_t>{0, 1};
    } else {
        // Players 0 and 1 form one team, 2 and 3 the other. For index 3 the order is {3, 2, 0, 1}:
        // the player, the team mate at 2, then the opponents 0 and 1 as listed.
        switch (relavantPlayerIndex) {
        case 1:
            order = {1, 0, 2, 3};
            break;
        case 2:
            order = {2, 3, 0, 1};
            break;
        case 3:
            order = {3, 2, 0, 1};
            break;
        default:
            order = {0, 1, 2, 3};
            break;
        }
    }
    std::vector<MatchInfoData::Player> shown;
    // Positions beyond the list are dropped, so a replay with a single player gives one entry
    // instead of a read past the end.
    for (int32_t index : order)
        if (static_cast<std::size_t>(index) < players.size())
            shown.push_back(players[static_cast<std::size_t>(index)]);
    return shown;
}

void BattleHistoryUnitUI::SetPlayerInfo(Nimbra::NimbraDatayard& datayard, const MatchInfoData::Player& player)
{
    PublishPlayerCard(datayard, "", player, Host::Label::EscapeMarkup(player.UserName));
}

bool BattleHistoryUnitUI::Playing() const
{
    return OstrelLib::LDateTime::PreciseNow() < mPlayingUntil;
}

bool BattleHistoryUnitUI::IsTeamPlayReplay(const ReplayData& replayData)
{
    // The setting is built anew from the stored match info, so the test works for a replay that no
    // row has been bound to.
    return BattleRoomSetting(replayData.MatchInfo.Setting).IsTeamPlay() ||
           replayData.MatchInfo.Players.size() > 2;
}

bool BattleHistoryUnitUI::IsTeamPlay() const
{
    return mReplayData != nullptr && IsTeamPlayReplay(*mReplayData);
}

void BattleHistoryUnitUI::Init(std::shared_ptr<const ReplayData> replayData,
                               std::function<void()> onShareComplete)
{
    mReplayData = std::move(replayData);
    mOnShareComplete = std::move(onShareComplete);
    mDatayard = Owner().GetComponent<Nimbra::NimbraDatayard>();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Without a node or a replay nothing is derived or published. PublishPlayers and
    // InitBattleResult rely on this check and use the node untested.
    if (node == nullptr || mReplayData == nullptr)
        return;
    const ReplayData& replay = *mReplayData;
    const ReplayResult& result = replay.ReplayResult;
    mBattleRoomSetting = std::make_shared<BattleRoomSetting>(replay.MatchInfo.Setting, GetGameData());
    // Stays null outside a challenge; the defense test and the mode text below depend on that.
    mChallengeData = mBattleRoomSetting->IsChallenge() ? mBattleRoomSetting->ChallengeData() : nullptr;

    // 1.
    const auto& players = replay.MatchInfo.Players;
    mRelavantPlayerIndex = FindRelavantPlayerIndex(players, Faction::none);
    // The second half of the list is the red team, and Score2 and MatchPoint2 belong to it. With
    // four players, index 2 gives 2 >= 4 / 2, so the row is red and its own score is Score2; in a
    // 1v1, index 1 is red.
    mRelavantRedTeam = mRelavantPlayerIndex >= static_cast<int32_t>(players.size()) / 2;
    mRelavantMyScore = mRelavantRedTeam ? result.Score2 : result.Score1;
    mRelavantYourScore = mRelavantRedTeam ? result.Score1 : result.Score2;
    // Has to be filled before PublishPlayers, which reads it for the team cards.
    mRelavantPlayers = SetupRelavantPlayer(replay, mRelavantPlayerIndex);

    // 2 and 3.
    PublishPlayers();

    // 4.
    const bool isDefense = mChallengeData != nullptr && mChallengeData->mode == ChallengeMode::defense;
    // The node's functions hold the row through this Ref and ask for it at each press, so a press
    // that finds no row does nothing.
    Host::Ref<BattleHistoryUnitUI> self = this;
    node->Set("IsReplayMode", true);
    node->Set("IsShowButton", replay.Playable());
    node->Set("ShareButton", NimbraValue::Function([self] {
                  if (BattleHistoryUnitUI* row = self.Get())
                      row->OnShareButton();
              }));
    node->Set("ViewButton", NimbraValue::Function([self] {
                  if (BattleHistoryUnitUI* row = self.Get())
                      row->OnViewButton();
              }));
    node->Set("ShowProfileButtonPopup", NimbraValue::Function([self](const std::string& arg) {
                  if (BattleHistoryUnitUI* row = self.Get())
                      row->OnShowProfileButton(arg);
              }));
    node->Set("ChallengeStageStep", result.ModeValue);
    node->Set("IsChallenge", mBattleRoomSetting->IsChallenge());
    node->Set("IsFriendly", mBattleRoomSetting->IsFriendlyBattle());
    node->Set("IsTeamPlay", IsTeamPlay());
    node->Set("PlayerScore", mRelavantMyScore);
    node->Set("EnemyScore", mRelavantYourScore);
    node->Set("IsDefenseMode", isDefense);
    if (mChallengeData != nullptr) {
        std::string mode(OstrelLib::LEnum<ChallengeMode>::ToString(mChallengeData->mode));
        // Only the first letter is raised, so "defense" is published as "Defense". The cast to
        // unsigned char is needed because std::toupper is undefined for negative char values.
        if (!mode.empty())
            mode[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
        node->Set("ChallengeMode", mode);
    }
    node->Set("ShowDetailInfoPopup", NimbraValue::Function([self, isDefense] {
                  if (BattleHistoryUnitUI* row = self.Get())
                      row->OnShowDetailInfoPopup(isDefense);
              }));

    std::string resultText;
    // A defense challenge is judged by ModeValue alone: 5 is a win, every other value a defeat,
    // and there is no draw. The other battles compare the two scores from the relevant player's
    // side, so 1 against 2 is "Defeat" and 2 against 2 "Draw".
    if (isDefense)
        resultText = result.ModeValue == 5 ? "Win" : "Defeat";
    else
        resultText = mRelavantMyScore > mRelavantYourScore   ? "Win"
                     : mRelavantMyScore < mRelavantYourScore ? "Defeat"
                                                             : "Draw";
    // The match points are taken from the same side as mRelavantMyScore, so the score change and
    // the result describe the same player.
    InitBattleResult(resultText, mRelavantRedTeam ? result.MatchPoint2 : result.MatchPoint1,
                     result.BattleFinishTime);
    // Publishes the share button's state before ReservePropagate, which follows once all keys of
    // the row are set.
    RefreshRemainTime();
    node->ReservePropagate(false);
}

void BattleHistoryUnitUI::PublishPlayers()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const auto& players = mReplayData->MatchInfo.Players;
    const ReplayResult& result = mReplayData->ReplayResult;
    if (IsTeamPlay()) {
        // Team cards are child nodes named "Player1" to "Player4", filled in display order, so
        // "Player1" is the relevant player. A child that is not found is passed over and the
        // others are still filled.
        for (std::size_t i = 0; i < 4 && i < mRelavantPlayers.size(); ++i)
            if (Nimbra::NimbraDatayard* card = node.FindDatayard("Player" + std::to_string(i + 1)))
                SetPlayerInfo(*card, mRelavantPlayers[i]);
        return;
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        const MatchInfoData::Player& player = players[i];
        // Walks the list order and picks the key by index. With relevant index 1, player 0 is
        // published as "Enemy" and player 1 as "Player".
        const std::string p = static_cast<int32_t>(i) == mRelavantPlayerIndex ? "Player" : "Enemy";
        // Both conditions must hold: the AI account with a name of its own still shows that name,
        // escaped like any other.
        const bool challengeAI = player.UserName.empty() && player.AccountId == SharedConst::ChallengeAIId;
        PublishPlayerCard(node, p, player,
                          challengeAI ? TextOrId("Challenge.Defense.EnemyName")
                                      : Host::Label::EscapeMarkup(player.UserName));
        // The score follows the list position, not the prefix: with relevant index 1, "EnemyScore"
        // is Score1 and "PlayerScore" is Score2, the same pairing as in Init.
        node.Set(p + "Score", i == 0 ? result.Score1 : result.Score2);
    }
}

void BattleHistoryUnitUI::InitBattleResult(const std::string& result, int32_t matchPoint,
                                           int32_t battleFinishTime)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("Result", result);
    node.Set("ChangeScore", OstrelLib::LExtenstion::ToSignString(matchPoint));
    const int32_t elapsed = OstrelLib::LDateTime::Now() - battleFinishTime;
    std::string finished;
    // 59 seconds still read as just now, 60 give a time text followed by the "Prev" message. A
    // finish time ahead of the local clock makes elapsed negative and also counts as just now. The
    // text is made at binding and is not renewed by RefreshRemainTime.
    if (elapsed >= 60) {
        TorkaString* strings = String();
        const std::string time =
            strings != nullptr ? strings->RemainTimeStr(elapsed, true) : std::to_string(elapsed);
        finished = time + " " + SystemMessageOrId("Prev");
    } else {
        finished = SystemMessageOrId("JustNow");
    }
    node.Set("BattleFinishedTime", finished);
}

void BattleHistoryUnitUI::RefreshRemainTime()
{
    // The cool-down is asked of the share popup's class, not of this replay, so it does not depend
    // on which row was shared. The value is kept for OnShareButton.
    mRemainTime = CorpsSharePopupUI::GetShareCoolRemain();
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("EnableShareButton", lobby != nullptr && lobby->HaveCorps() && mRemainTime <= 0);
}

void BattleHistoryUnitUI::OnShareButton()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // The conditions behind EnableShareButton are tested again here, so that a press while sharing
    // is not possible tells the player the reason: no corps first, then the cool-down.
    if (lobby == nullptr || !lobby->HaveCorps()) {
        LobbyUtil::ShowNotify(TextOrId("Replay.CombatResult.CorpsNotJoin"), true);
        PlayRowBuzz();
        return;
    }
    // Uses the value of the last RefreshRemainTime rather than asking again, so it matches the
    // button state published with it.
    if (mRemainTime <= 0) {
        PlayRowSound(true);
        if (mReplayData != nullptr)
            CorpsSharePopupUI::Open(mDatayard.Get(), *mReplayData, mOnShareComplete);
        return;
    }
    const OstrelLib::LStringParam param("RemainTime", std::to_string(mRemainTime));
    LobbyUtil::ShowNotify(TextOrId("Replay.CorpsShare.CoolTime", &param), true);
    PlayRowBuzz();
}

std::string BattleHistoryUnitUI::LobbyBgTitle() const
{
    // The first matching case gives the title: a friendly battle with four players is titled as
    // friendly, not as 2v2. The arena is looked at last, and mReplayData is read there untested
    // because OnViewButton has already checked it.
    if (mBattleRoomSetting != nullptr && mBattleRoomSetting->IsChallenge())
        return ChallengeUtil::GetChallengeModeTitle(mChallengeData != nullptr ? mChallengeData->mode
                                                                              : ChallengeMode::none);
    if (mBattleRoomSetting != nullptr && mBattleRoomSetting->IsFriendlyBattle())
        return TextOrId("FriendlyBattle.Text.Title");
    if (IsTeamPlay())
        return TextOrId("2v2.Text.Title");
    const ArenaType arena = mReplayData->MatchInfo.ArenaNum;
    if (const auto& data = GetGameData()) {
        const auto row = data->ArenaData.find(arena);
        // The league title needs an arena row with a league. An unknown arena, an empty row or
        // league none falls through to the arena text and number, such as "7" after the text for
        // arena 7.
        if (row != data->ArenaData.end() && row->second != nullptr &&
            row->second->leagueLevel != LeagueLevel::none) {
            const std::string key =
                "SeasonRank." +
                std::string(OstrelLib::LEnum<LeagueLevel>::ToString(row->second->leagueLevel)) + ".Title";
            return TextOrId(key);
        }
    }
    return SystemTextOrId("Arena") + " " + std::to_string(static_cast<int32_t>(arena));
}

void BattleHistoryUnitUI::OnViewButton()
{
    // The block is set before the replay starts and stays set when the start fails. A press at
    // 100.0 seconds blocks this row until 101.0.
    if (Playing() || mReplayData == nullptr)
        return;
    // A second later a replay may start again.
    mPlayingUntil = OstrelLib::LDateTime::PreciseNow() + PlayingBlockSeconds;
    PlayRowSound(true);
    BattleHistoryUI::FadeOut();
    // Declared outside the try block so that it stays null after an exception, and the lobby
    // background is then left as it was.
    Simulator* simulator = nullptr;
    try {
        simulator =
            Simulator::StartReplay(mReplayData, mRelavantPlayerIndex, ReplayViewType::ReplayNormal, {});
    } catch (const std::exception&) {
        LobbyUtil::ShowGenericError();
        // The history was faded out before the start. When the start throws, there is no replay to
        // return from, so it is shown again here.
        BattleHistoryUI::FadeIn();
    }
    // The map index comes from the started simulator's renderer, so the background can be set only
    // after the start.
    if (simulator != nullptr)
        if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
            if (BattleUI* tab = lobby->GetTab<BattleUI>())
                tab->SetLobbyBgMap(simulator->Renderer().MapIndex, false, LobbyBgTitle());
}

void BattleHistoryUnitUI::OnShowProfileButton(const std::string& arg)
{
    // The button's number counts display positions, not list positions. In a 1v1 with relevant
    // index 1 the order is {1, 0}, so "2" means list player 0. "0" becomes -1 and is dropped by
    // the range check.
    const int32_t index = ProfilePosition(arg) - 1;
    if (index < 0 || index >= static_cast<int32_t>(mRelavantPlayers.size()))
        return;
    const MatchInfoData::Player player = mRelavantPlayers[static_cast<std::size_t>(index)];
    // The challenge AI opens no profile, and the press stays silent because the sound comes after
    // this check.
    if (player.AccountId == SharedConst::ChallengeAIId)
        return;
    PlayRowSound(true);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    Nimbra::NimbraDatayard* parent = node != nullptr ? node->Parent() : nullptr;
    // The row's own node stands in when it has no parent. The last argument is true for the first
    // half of the display order, which is the relevant player's side: position 0 of two, positions
    // 0 and 1 of four.
    ProfileUI::ShowProfileTooltip(parent != nullptr ? parent : node, node, player.AccountId, player.UserName,
                                  player.CmdrFaction(), "",
                                  index < static_cast<int32_t>(mRelavantPlayers.size()) / 2);
}

void BattleHistoryUnitUI::OnShowDetailInfoPopup(bool isDefenseChallenge)
{
    PlayRowSound(true);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || mReplayData == nullptr)
        return;
    // Team play is tested before the defense flag, so a team replay opens the 2v2 popup either
    // way. That popup gets the players in display order, the 1v1 popup below gets the index in
    // list order.
    if (IsTeamPlay()) {
        if (auto* popup = manager->AddLayer<DetailBattleHistoryPopupUI_2v2>(
                DetailBattleHistoryPopupUI_2v2::TemplateName))
            popup->Init(mDatayard.Get(), mReplayData, false, mRelavantPlayers);
        return;
    }
    if (isDefenseChallenge) {
        const auto& players = mReplayData->MatchInfo.Players;
        // Without players the index is 0, which is already past the end of the list.
        if (static_cast<std::size_t>(mRelavantPlayerIndex) >= players.size())
            return;
        const MatchInfoData::Player& player = players[static_cast<std::size_t>(mRelavantPlayerIndex)];
        if (auto* popup = manager->AddLayer<ChallengeTroopPopupUI>("Challenge_Troop_Popup"))
            popup->Init(mDatayard.Get(), player.DeckData, player.FactionLevel, false);
        return;
    }
    if (auto* popup = manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName))
        popup->Init(mDatayard.Get(), mReplayData, false, mRelavantPlayerIndex);
}

}  // namespace Torka
