// The one table of the HTTP commands: each path with its server and its request and response record.
// The command table (`CommandTable`) is built from it, and `VisitCommandRecords` gives the record types of
// a row, so that whatever sends or reads a command by its path (`torka request`, the server's request
// fuzzer, the tests) takes the records the client sends.
#pragma once

#include "Scripts/Share/PacketConst.h"

// X(path, server, request record, response record), in the order of the command table.
// clang-format off
#define TORKA_COMMAND_LIST(X) \
    X("Login", Gateway, C_Login, S_Login) \
    X("Server", Gateway, C_Server, S_Server) \
    X("Session", Lobby, C_Session, S_Session) \
    X("RefreshDatasheet", Lobby, C_Datasheet, S_Datasheet) \
    X("StringTable", Lobby, C_StringTable, S_StringTable) \
    X("LoadAccount", Lobby, C_LoadAccount, S_LoadAccount) \
    X("DeleteAccount", Lobby, C_LoadAccount, S_LoadAccount) \
    X("DeviceLink", Lobby, C_DeviceLink, S_DeviceLink) \
    X("PushTokenRefresh", Lobby, C_PushToken, S_PushToken) \
    X("DebugLog", Lobby, C_DebugLog, S_DebugLog) \
    X("Dev", Lobby, C_Dev, S_Dev) \
    X("EnterMatch", Primary, C_EnterMatch, S_EnterMatch) \
    X("LeaveMatch", Lobby, C_LeaveMatch, S_LeaveMatch) \
    X("EnterWatchRoom", Lobby, C_EnterWatch, S_EnterWatch) \
    X("EnterAnyWatchRoom", Lobby, C_EnterWatch, S_EnterWatch) \
    X("ExitWatchRoom", Lobby, C_ExitWatch, S_ExitWatch) \
    X("Replay", Lobby, C_Replay, S_Replay) \
    X("FeaturedReplay", Lobby, C_FeaturedReplay, S_FeaturedReplay) \
    X("ReplayFeaturedIncrementViews", Lobby, C_FeaturedReplayViewCount, S_FeaturedReplayViewCount) \
    X("MatchChallenge", Lobby, C_MatchChallenge, S_MatchChallenge) \
    X("TakeChallenge", Lobby, C_TakeChallenge, S_TakeChallenge) \
    X("RotationChallenge", Lobby, C_RotationChallenge, S_RotationChallenge) \
    X("CloseChallenge", Lobby, C_CloseChallenge, S_CloseChallenge) \
    X("ViewAdsChallengeMode", Lobby, C_ViewAdsChallengeMode, S_ViewAdsChallengeMode) \
    X("EnterDozadiRid", Lobby, C_EnterDozadiRid, S_EnterDozadiRid) \
    X("SaveDozadiRid", Lobby, C_SaveDozadiRid, S_SaveDozadiRid) \
    X("TakeDozadiRid", Lobby, C_TakeDozadiRid, S_TakeDozadiRid) \
    X("Tutorial", Lobby, C_Tutorial, S_Tutorial) \
    X("TutorialSkip", Lobby, C_TutorialSkip, S_TutorialSkip) \
    /* Cards, rewards, shop and events. */ \
    X("Deck", Lobby, C_Deck, S_Deck) \
    X("LendLease", Lobby, C_LendLease, S_LendLease) \
    X("AceRefresh", Lobby, C_RefreshAce, S_RefreshAce) \
    X("ChoiceAceCard", Lobby, C_ChoiceAce, S_ChoiceAce) \
    X("BuyAdditionalAceCard", Lobby, C_BuyAdditionalAceCard, S_BuyAdditionalAceCard) \
    X("ReselectAceCard", Lobby, C_ReselectAceCard, S_ReselectAceCard) \
    X("ActivateSkin", Lobby, C_ActivateSkin, S_ApplySkin) \
    X("OpenCmdr", Lobby, C_OpenCmdr, S_OpenCmdr) \
    X("Upgrade", Lobby, C_UpgradeCard, S_UpgradeCard) \
    X("ClearNewCards", Lobby, C_ClearNewCards, S_ClearNewCards) \
    X("PickupCardSetting", Lobby, C_PickupCard, S_PickupCard) \
    X("OpenVictoryRewardBox", Lobby, C_OpenVictoryRewardBox, S_OpenVictoryRewardBox) \
    X("TakeVictoryReward", Lobby, C_TakeVictoryReward, S_TakeReward) \
    X("TakeVictoryRewardCommanderPass", Lobby, C_TakeVictoryRewardCommanderPass, S_TakeReward) \
    X("TakeFreeBoxReward", Lobby, C_TakeFreeReward, S_TakeReward) \
    X("TakeMedalBoxReward", Lobby, C_TakeMedalReward, S_TakeReward) \
    X("ConfirmReward", Lobby, C_ConfirmReward, S_ConfirmReward) \
    X("FetchReward", Lobby, C_FetchReward, S_FetchReward) \
    X("ReopenBox", Lobby, C_ReopenBox, S_ReopenBox) \
    X("ChoiceSelect", Lobby, C_ChoiceSelect, S_ChoiceSelect) \
    X("DraftSelect", Lobby, C_DraftSelect, S_DraftSelect) \
    X("ViewAds2", Lobby, C_ViewAds, S_ViewAds) \
    X("ViewAds", Lobby, C_ViewAds, S_ViewAds) \
    X("ViewCommanderPassAds", Lobby, C_ViewCommanderPassAds, S_ViewCommanderPassAds) \
    X("CommanderPassAdsPickUp", Lobby, C_CommanderPassAdsPickUp, S_CommanderPassAdsPickUp) \
    X("ViewAdsBattleWin", Lobby, C_ViewAdsBattleWin, S_ViewAdsBattleWin) \
    X("ViewAdsShopBox", Lobby, C_ViewAdsShopBox, S_ViewAdsShopBox) \
    X("BuyBox", Lobby, C_BuyBox, S_BuyBox) \
    X("BuyCardShop", Lobby, C_BuyCardShop, S_BuyCardShop) \
    X("BuyGold", Lobby, C_BuyGold, S_BuyGold) \
    X("RefreshShopList", Lobby, C_RefreshShop, S_RefreshShop) \
    X("RefreshSpecialDeal", Lobby, C_RefreshSpecialDeal, S_RefreshSpecialDeal) \
    X("RefreshEventInfo", Lobby, C_RefreshEventInfo, S_RefreshEventInfo) \
    X("UpdateLendLeaseEpicEvent", Lobby, C_UpdateLendLeaseEpicEvent, S_UpdateLendLeaseEpicEvent) \
    X("ClaimBoxReward", Lobby, C_ClaimBoxReward, S_ClaimBoxReward) \
    X("ClaimWinterTokenCollectReward", Lobby, C_ClaimWinterTokenCollectReward, S_ClaimWinterTokenCollectReward) \
    X("BuyWinterTokenShop", Lobby, C_BuyWinterTokenShop, S_BuyWinterTokenShop) \
    X("AttendanceCheck", Lobby, C_AttendanceCheck, S_AttendanceCheck) \
    X("AttendanceCheat3", Lobby, C_AttendanceCheck, S_AttendanceCheck) \
    X("AttendanceCheat4", Lobby, C_AttendanceCheck, S_AttendanceCheck) \
    X("AttendanceCheat5", Lobby, C_AttendanceCheck, S_AttendanceCheck) \
    X("AttendanceCheat6", Lobby, C_AttendanceCheck, S_AttendanceCheck) \
    X("TakeAttendanceReward", Lobby, C_TakeAttendanceReward, S_TakeAttendanceReward) \
    X("UpdateDailyQuest", Lobby, C_UpdateDailyQuest, S_UpdateDailyQuest) \
    X("TakeDailyQuestReward", Lobby, C_TakeDailyQuestReward, S_TakeDailyQuestReward) \
    X("Achieve", Lobby, C_Achieve, S_Achieve) \
    X("LeagueReward", Lobby, C_LeagueReward, S_LeagueReward) \
    X("TakeMail", Lobby, C_TakeMail, S_TakeMail) \
    X("DeleteMail", Lobby, C_DeleteMail, S_DeleteMail) \
    X("PromotionClick", Lobby, C_CrossPromotion, S_CrossPromotion) \
    X("PromotionReward", Lobby, C_CrossPromotion, S_CrossPromotion) \
    /* Profiles, names, rankings, corps, friends, friendly matches and party rooms. */ \
    X("Profile", Lobby, C_Profile, S_Profile) \
    X("ChangeName", Lobby, C_ChangeName, S_ChangeName) \
    X("Ranking2", Primary, C_Ranking2, S_Ranking2) \
    X("CreateCorps", Lobby, C_CreateCorps, S_CreateCorps) \
    X("ModifyCorps", Lobby, C_ModifyCorps, S_ModifyCorps) \
    X("SearchCorps", Lobby, C_SearchCorps, S_SearchCorps) \
    X("RecommendCorps", Lobby, C_RecommendCorps, S_RecommendCorps) \
    X("RequestCorpsData", Lobby, C_RequestCorpsData, S_RequestCorpsData) \
    X("RequestCorpsSimpleInfo", Lobby, C_RequestCorpsSimpleInfo, S_RequestCorpsSimpleInfo) \
    X("RequestCorpsSessionInfo", Lobby, C_RequestCorpsSessionInfo, S_RequestCorpsSessionInfo) \
    X("RequestJoinCorps", Lobby, C_RequestJoinCorps, S_RequestJoinCorps) \
    X("CheckInvite", Lobby, C_CheckInvite, S_CheckInvite) \
    X("AcceptJoinCorps", Lobby, C_AcceptJoinCorps, S_AcceptJoinCorps) \
    X("ModifyCorpsRole", Lobby, C_ModifyCorpsRole, S_ModifyCorpsRole) \
    X("KickCorpsMember", Lobby, C_KickCorpsMember, S_KickCorpsMember) \
    X("QuitCorps", Lobby, C_QuitCorps, S_QuitCorps) \
    X("GetCorpsChat", Lobby, C_GetCorpsChat, S_GetCorpsChat) \
    X("SendCorpsChat", Lobby, C_SendCorpsChat, S_SendCorpsChat) \
    X("ShareDeck", Lobby, C_ShareDeck, S_ShareDeck) \
    X("ShareReplay", Lobby, C_ShareReplay, S_ShareReplay) \
    X("ShareFeaturedReplay", Lobby, C_ShareFeaturedReplay, S_ShareFeaturedReplay) \
    X("ReplayView", Lobby, C_ReplayView, S_ReplayView) \
    X("RequestCard", Lobby, C_RequestCard, S_RequestCard) \
    X("SupportCard", Lobby, C_SupportCard, S_SupportCard) \
    X("RefreshCorpsSupport", Lobby, C_RefreshCorpsSupport, S_RefreshCorpsSupport) \
    X("TakeCorpsBox", Lobby, C_TakeCorpsBox, S_TakeCorpsBox) \
    X("GetFriendsInfo", Lobby, C_Friends, S_Friends) \
    X("RequestFriend", Lobby, C_Friends, S_Friends) \
    X("AddRecommendedFriend", Lobby, C_Friends, S_Friends) \
    X("AcceptFriend", Lobby, C_Friends, S_Friends) \
    X("RejectFriend", Lobby, C_Friends, S_Friends) \
    X("RemoveFriend", Lobby, C_Friends, S_Friends) \
    X("InviteFriendlyBattle", Lobby, C_FriendInviteBattle, S_FriendInviteBattle) \
    X("InviteTeamPlayBattle", Lobby, C_FriendInviteBattle, S_FriendInviteBattle) \
    X("EnterFriendlyMatch", Lobby, C_EnterFriendlyMatch, S_EnterFriendlyMatch) \
    X("SelectFriendlyMatchFaction", Lobby, C_SelectFriendlyMatchFaction, S_SelectFriendlyMatchFaction) \
    X("ModifyFriendlyMatchSetting", Lobby, C_ModifyFriendlyMatch, S_ModifyFriendlyMatch) \
    X("ReadyForFriendlyMatch", Lobby, C_ReadyFriendlyMatch, S_ReadyFriendlyMatch) \
    X("StartFriendlyMatch", Lobby, C_StartFriendlyMatch, S_StartFriendlyMatch) \
    X("QuitFriendlyMatch", Lobby, C_QuitFriendlyMatch, S_QuitFriendlyMatch) \
    X("ShareInviteCode", Lobby, C_ShareInviteCode, S_ShareInviteCode) \
    X("TeamPlayRoom", Lobby, C_TeamPlayRoom, S_TeamPlayRoom)
// clang-format on

#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/SystemRecords.h"

#include <stdexcept>
#include <string>

namespace Torka {

// Calls `visit.template operator()<Request, Response>(command)` with the record types of `command`, a row
// of `CommandTable::All()` (as `CommandTable::Find` gives it), and returns what it returns.
template <class Visit> decltype(auto) VisitCommandRecords(const CommandInfo& command, Visit&& visit)
{
// Turns a row of the list into one test of the path; the server column plays no part here. For
// "AcceptFriend" the visitor is called with C_Friends and S_Friends. The word `template` is
// required because the type of `visit` depends on a template parameter. Every row is compiled,
// whichever one is chosen at run time, so the visitor must accept all the record pairs, and since
// the return type is deduced from all these returns, it must give exactly the same type for each
// pair.
#define TORKA_COMMAND_VISIT_(path, dest, request, response)                                                  \
    if (command.Path == path)                                                                                \
        return visit.template operator()<request, response>(command);
    // Expands to the tests in list order, and the first match returns, so a second row with the
    // same path would never be reached. The record headers have to be included above this point,
    // because the expansion names their types; the list itself is mere text until then. Several
    // paths share one pair of records, as "LoadAccount" and "DeleteAccount" do, so a visitor that
    // must tell them apart needs the command's path and cannot go by the types. The throw below is
    // reached only when no row has the path.
    TORKA_COMMAND_LIST(TORKA_COMMAND_VISIT_)
#undef TORKA_COMMAND_VISIT_
    throw std::invalid_argument("no command \"" + std::string(command.Path) + "\" in the command table");
}

}  // namespace Torka
