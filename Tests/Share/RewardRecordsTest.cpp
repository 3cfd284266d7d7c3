// The records of the card, reward, shop and event commands: every request and response of their command
// table entries round-trips through the JSON layer with its defaults left out and enums as numbers, and
// unknown members of a reply are ignored.
#include "Scripts/Share/RewardRecords.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PacketConst.h"
#include "Share/RecordRoundTrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace Torka {
namespace {

using OstrelLib::LJson;

#define R(T)                                                                                                 \
    {                                                                                                        \
#T, &RoundTrip < T>                                                                                  \
    }
const std::map<std::string, void (*)(const std::string&)>& Records()
{
    static const std::map<std::string, void (*)(const std::string&)> records = {
        R(AttendanceRewardResult),
        R(C_Deck),
        R(S_Deck),
        R(C_LendLease),
        R(S_LendLease),
        R(C_RefreshAce),
        R(S_RefreshAce),
        R(C_ChoiceAce),
        R(S_ChoiceAce),
        R(C_BuyAdditionalAceCard),
        R(S_BuyAdditionalAceCard),
        R(C_ReselectAceCard),
        R(S_ReselectAceCard),
        R(C_ActivateSkin),
        R(S_ApplySkin),
        R(C_OpenCmdr),
        R(S_OpenCmdr),
        R(C_UpgradeCard),
        R(S_UpgradeCard),
        R(C_ClearNewCards),
        R(S_ClearNewCards),
        R(C_PickupCard),
        R(S_PickupCard),
        R(C_OpenVictoryRewardBox),
        R(S_OpenVictoryRewardBox),
        R(C_TakeVictoryReward),
        R(S_TakeReward),
        R(C_TakeVictoryRewardCommanderPass),
        R(C_TakeFreeReward),
        R(C_TakeMedalReward),
        R(C_ConfirmReward),
        R(S_ConfirmReward),
        R(C_FetchReward),
        R(S_FetchReward),
        R(C_ReopenBox),
        R(S_ReopenBox),
        R(C_ChoiceSelect),
        R(S_ChoiceSelect),
        R(C_DraftSelect),
        R(S_DraftSelect),
        R(C_ViewAds),
        R(S_ViewAds),
        R(C_ViewCommanderPassAds),
        R(S_ViewCommanderPassAds),
        R(C_CommanderPassAdsPickUp),
        R(S_CommanderPassAdsPickUp),
        R(C_ViewAdsBattleWin),
        R(S_ViewAdsBattleWin),
        R(C_ViewAdsShopBox),
        R(S_ViewAdsShopBox),
        R(C_BuyBox),
        R(S_BuyBox),
        R(C_BuyCardShop),
        R(S_BuyCardShop),
        R(C_BuyGold),
        R(S_BuyGold),
        R(C_RefreshShop),
        R(S_RefreshShop),
        R(C_RefreshSpecialDeal),
        R(S_RefreshSpecialDeal),
        R(C_RefreshEventInfo),
        R(S_RefreshEventInfo),
        R(C_UpdateLendLeaseEpicEvent),
        R(S_UpdateLendLeaseEpicEvent),
        R(C_ClaimBoxReward),
        R(S_ClaimBoxReward),
        R(C_ClaimWinterTokenCollectReward),
        R(S_ClaimWinterTokenCollectReward),
        R(C_BuyWinterTokenShop),
        R(S_BuyWinterTokenShop),
        R(C_AttendanceCheck),
        R(S_AttendanceCheck),
        R(C_TakeAttendanceReward),
        R(S_TakeAttendanceReward),
        R(C_UpdateDailyQuest),
        R(S_UpdateDailyQuest),
        R(C_TakeDailyQuestReward),
        R(S_TakeDailyQuestReward),
        R(C_Achieve),
        R(S_Achieve),
        R(C_LeagueReward),
        R(S_LeagueReward),
        R(C_TakeMail),
        R(S_TakeMail),
        R(C_DeleteMail),
        R(S_DeleteMail),
        R(C_CrossPromotion),
        R(S_CrossPromotion),
        R(C_GetVictoryRewardBox),
        R(S_GetVictoryRewardBox),
        R(C_Gem),
        R(S_Gem),
        R(AttendanceRewardResult),
    };
    return records;
}
#undef R

TEST(RewardRecordsTest, EveryCommandsRecordsRoundTrip)
{
    const std::vector<std::string> paths = {"Deck",
                                            "LendLease",
                                            "AceRefresh",
                                            "ChoiceAceCard",
                                            "BuyAdditionalAceCard",
                                            "ReselectAceCard",
                                            "ActivateSkin",
                                            "OpenCmdr",
                                            "Upgrade",
                                            "ClearNewCards",
                                            "PickupCardSetting",
                                            "OpenVictoryRewardBox",
                                            "TakeVictoryReward",
                                            "TakeVictoryRewardCommanderPass",
                                            "TakeFreeBoxReward",
                                            "TakeMedalBoxReward",
                                            "ConfirmReward",
                                            "FetchReward",
                                            "ReopenBox",
                                            "ChoiceSelect",
                                            "DraftSelect",
                                            "ViewAds2",
                                            "ViewAds",
                                            "ViewCommanderPassAds",
                                            "CommanderPassAdsPickUp",
                                            "ViewAdsBattleWin",
                                            "ViewAdsShopBox",
                                            "BuyBox",
                                            "BuyCardShop",
                                            "BuyGold",
                                            "RefreshShopList",
                                            "RefreshSpecialDeal",
                                            "RefreshEventInfo",
                                            "UpdateLendLeaseEpicEvent",
                                            "ClaimBoxReward",
                                            "ClaimWinterTokenCollectReward",
                                            "BuyWinterTokenShop",
                                            "AttendanceCheck",
                                            "AttendanceCheat3",
                                            "AttendanceCheat4",
                                            "AttendanceCheat5",
                                            "AttendanceCheat6",
                                            "TakeAttendanceReward",
                                            "UpdateDailyQuest",
                                            "TakeDailyQuestReward",
                                            "Achieve",
                                            "LeagueReward",
                                            "TakeMail",
                                            "DeleteMail",
                                            "PromotionClick",
                                            "PromotionReward"};
    for (const std::string& path : paths) {
        const CommandInfo* command = CommandTable::Find(path);
        ASSERT_NE(command, nullptr) << path;
        EXPECT_EQ(command->Dest, ServerCommDest::Lobby) << path;
        for (const std::string_view record : {command->Request, command->Response}) {
            const auto found = Records().find(std::string(record));
            ASSERT_NE(found, Records().end()) << path << ": " << record;
            found->second(std::string(record));
        }
    }
}

TEST(RewardRecordsTest, DeclaredRecordsWithoutCommandsRoundTrip)
{
    for (const char* name :
         {"C_GetVictoryRewardBox", "S_GetVictoryRewardBox", "C_Gem", "S_Gem", "AttendanceRewardResult"})
        Records().at(name)(name);
}

TEST(RewardRecordsTest, EnumsTravelAsNumbers)
{
    C_RefreshShop refresh;
    refresh.Faction = Faction::GO;
    refresh.Reason = ReasonRefresh::Button;
    EXPECT_EQ(LJson::ToJson(refresh, false, true), R"({"Faction":4,"Reason":1})");
    C_ActivateSkin skin;
    skin.Faction = UnitFaction::GE;
    skin.SkinId = 3;
    EXPECT_EQ(LJson::ToJson(skin, false, true), R"({"Faction":2,"SkinId":3})");
    C_TakeAttendanceReward take;
    take.AttendanceType = AttendanceType::Line;
    EXPECT_EQ(LJson::ToJson(take, false, true), R"({"AttendanceType":2})");
    const auto reply = LJson::FromJson<S_RefreshShop>(
        R"({"Reason":1,"Faction":3,"Extra":true,"CardShopInfo":{"DateNum":5}})", true);
    EXPECT_EQ(reply.Reason, ReasonRefresh::Button);
    EXPECT_EQ(reply.Faction, Faction::SU);
    ASSERT_NE(reply.CardShopInfo, nullptr);
    EXPECT_EQ(reply.CardShopInfo->DateNum, 5);
}

}  // namespace
}  // namespace Torka
