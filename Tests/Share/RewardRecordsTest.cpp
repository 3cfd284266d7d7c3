// The records of the card, reward, shop and event commands: every request and response of their command
// table entries round-trips through the JSON layer with its defaults left out and enums as numbers, and
// unknown members of a reply are ignored.
#include "Scripts/Share/RewardRecords.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/CommandRecords.h"
#include "Share/RecordRoundTrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace Torka {
namespace {

using OstrelLib::LJson;

// Makes one map entry from a type: its name as text, and the address of the round trip
// instantiated for it. Using the same token for both keeps name and type from drifting apart. It
// is undefined again right after the map because such a short name could easily clash.
#define R(T)                                                                                                 \
    {                                                                                                        \
#T, &RoundTrip < T>                                                                                  \
    }
// Each instantiation takes only the label, so round trips of different types share one function
// pointer type and fit into one map. The map is built on the first call and kept from then on.
const std::map<std::string, void (*)(const std::string&)>& Records()
{
    static const std::map<std::string, void (*)(const std::string&)> records = {
        R(C_GetVictoryRewardBox), R(S_GetVictoryRewardBox), R(C_Gem), R(S_Gem), R(AttendanceRewardResult),
    };
    return records;
}
#undef R

TEST(RewardRecordsTest, EveryCommandsRecordsRoundTrip)
{
    // The paths are written out here and not taken from the command table, so an entry that is
    // dropped or renamed there fails the test instead of quietly shrinking it.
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
        // The pointer is dereferenced in the next lines, so an unknown path ends the test at once
        // and the message says which one it was.
        ASSERT_NE(command, nullptr) << path;
        EXPECT_EQ(command->Dest, ServerCommDest::Lobby) << path;
        // Leads from a path known at run time to record types known at compile time: the visitor
        // calls the lambda with the row's request and response as template arguments. RoundTrip
        // then checks for each that a default record is written as "{}", that a filled one gives
        // the same text after reading, and that an unknown member is dropped. The names from the
        // row serve only as labels in failure messages.
        VisitCommandRecords(*command, [&]<class C, class S>(const CommandInfo& row) {
            RoundTrip<C>(std::string(row.Request));
            RoundTrip<S>(std::string(row.Response));
        });
    }
}

// Covers records that the path list does not reach by going through the map above. Each name is
// used twice, as the key and as the label.
TEST(RewardRecordsTest, DeclaredRecordsWithoutCommandsRoundTrip)
{
    // The names must match the map's entries: at() throws for a name that is not there, so a
    // mismatch fails the test and is not skipped.
    for (const char* name :
         {"C_GetVictoryRewardBox", "S_GetVictoryRewardBox", "C_Gem", "S_Gem", "AttendanceRewardResult"})
        Records().at(name)(name);
}

// Fixes the actual numbers on the wire. The round trips cannot do this, because a renumbered enum
// would be written and read back consistently and still compare equal.
TEST(RewardRecordsTest, EnumsTravelAsNumbers)
{
    C_RefreshShop refresh;
    refresh.Faction = Faction::GO;
    refresh.Reason = ReasonRefresh::Button;
    // The flags are the ones RoundTrip uses, so members at their default would be left out. Both
    // members differ from it here and show up as 4 and 1.
    EXPECT_EQ(LJson::ToJson(refresh, false, true), R"({"Faction":4,"Reason":1})");
    C_ActivateSkin skin;
    // This record uses UnitFaction and not Faction, so its numbers are fixed separately.
    skin.Faction = UnitFaction::GE;
    skin.SkinId = 3;
    EXPECT_EQ(LJson::ToJson(skin, false, true), R"({"Faction":2,"SkinId":3})");
    C_TakeAttendanceReward take;
    take.AttendanceType = AttendanceType::Line;
    // Just the member that was set appears, as 2; the enum's name is not written.
    EXPECT_EQ(LJson::ToJson(take, false, true), R"({"AttendanceType":2})");
    // The other direction, with a member the record does not have placed between known ones. The
    // members after it must still be read, including the nested record.
    const auto reply = LJson::FromJson<S_RefreshShop>(
        R"({"Reason":1,"Faction":3,"Extra":true,"CardShopInfo":{"DateNum":5}})", true);
    EXPECT_EQ(reply.Reason, ReasonRefresh::Button);
    EXPECT_EQ(reply.Faction, Faction::SU);
    // The nested record is held by a pointer that is dereferenced next, so a null ends the test
    // here instead of crashing the program.
    ASSERT_NE(reply.CardShopInfo, nullptr);
    EXPECT_EQ(reply.CardShopInfo->DateNum, 5);
}

}  // namespace
}  // namespace Torka
