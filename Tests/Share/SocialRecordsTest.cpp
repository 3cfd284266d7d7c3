// The records of the profile, name, ranking, corps, friend, friendly-match and party-room commands: every
// request and response of their command-table entries round-trips through the JSON layer with its
// defaults left out, and unknown members are ignored; enums travel as numbers.
#include "Scripts/Share/SocialRecords.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/CommandRecords.h"
#include "Share/RecordRoundTrip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Torka {
namespace {

// Pairs a record type's name, as text, with the RoundTrip instantiated for it, so the key cannot
// drift from the type. The macro is undefined right after the map to keep its one-letter name out
// of the code below.
#define R(T)                                                                                                 \
    {                                                                                                        \
#T, &RoundTrip < T>                                                                                  \
    }
const std::map<std::string, void (*)(const std::string&)>& SocialRecords()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::map<std::string, void (*)(const std::string&)> records = {
        R(C_IsRankChanged), R(S_IsRankChanged),          R(C_EnterNotiRoom),
        R(S_EnterNotiRoom), R(C_RemoveSharedInviteCode), R(S_RemoveSharedInviteCode),
        R(C_TeamPlayCode),  R(S_TeamPlayCode),           R(PartyRoomData),
    };
    return records;
}
#undef R

TEST(SocialRecordsTest, EveryCommandsRecordsRoundTrip)
{
    // Every command goes to the lobby except the ranking, which the primary server answers.
    const std::vector<std::pair<std::string, ServerCommDest>> paths = {
        {"Ranking2", ServerCommDest::Primary},
        {"Profile", ServerCommDest::Lobby},
        {"ChangeName", ServerCommDest::Lobby},
        {"CreateCorps", ServerCommDest::Lobby},
        {"ModifyCorps", ServerCommDest::Lobby},
        {"SearchCorps", ServerCommDest::Lobby},
        {"RecommendCorps", ServerCommDest::Lobby},
        {"RequestCorpsData", ServerCommDest::Lobby},
        {"RequestCorpsSimpleInfo", ServerCommDest::Lobby},
        {"RequestCorpsSessionInfo", ServerCommDest::Lobby},
        {"RequestJoinCorps", ServerCommDest::Lobby},
        {"CheckInvite", ServerCommDest::Lobby},
        {"AcceptJoinCorps", ServerCommDest::Lobby},
        {"ModifyCorpsRole", ServerCommDest::Lobby},
        {"KickCorpsMember", ServerCommDest::Lobby},
        {"QuitCorps", ServerCommDest::Lobby},
        {"GetCorpsChat", ServerCommDest::Lobby},
        {"SendCorpsChat", ServerCommDest::Lobby},
        {"ShareDeck", ServerCommDest::Lobby},
        {"ShareReplay", ServerCommDest::Lobby},
        {"ShareFeaturedReplay", ServerCommDest::Lobby},
        {"ReplayView", ServerCommDest::Lobby},
        {"RequestCard", ServerCommDest::Lobby},
        {"SupportCard", ServerCommDest::Lobby},
        {"RefreshCorpsSupport", ServerCommDest::Lobby},
        {"TakeCorpsBox", ServerCommDest::Lobby},
        {"GetFriendsInfo", ServerCommDest::Lobby},
        {"RequestFriend", ServerCommDest::Lobby},
        {"AddRecommendedFriend", ServerCommDest::Lobby},
        {"AcceptFriend", ServerCommDest::Lobby},
        {"RejectFriend", ServerCommDest::Lobby},
        {"RemoveFriend", ServerCommDest::Lobby},
        {"InviteFriendlyBattle", ServerCommDest::Lobby},
        {"InviteTeamPlayBattle", ServerCommDest::Lobby},
        {"EnterFriendlyMatch", ServerCommDest::Lobby},
        {"SelectFriendlyMatchFaction", ServerCommDest::Lobby},
        {"ModifyFriendlyMatchSetting", ServerCommDest::Lobby},
        {"ReadyForFriendlyMatch", ServerCommDest::Lobby},
        {"StartFriendlyMatch", ServerCommDest::Lobby},
        {"QuitFriendlyMatch", ServerCommDest::Lobby},
        {"ShareInviteCode", ServerCommDest::Lobby},
        {"TeamPlayRoom", ServerCommDest::Lobby},
    };
    // The list above is written out by hand and not taken from the command table, so a command
    // that vanishes or changes its destination shows up; one newly added to the table has to be
    // entered there to be covered.
    for (const auto& [path, dest] : paths) {
        const CommandInfo* command = CommandTable::Find(path);
        // Ends the test at the first unknown path, because the lines below dereference the
        // pointer; a wrong destination is reported and the loop goes on.
        ASSERT_NE(command, nullptr) << path;
        EXPECT_EQ(command->Dest, dest) << path;
        // VisitCommandRecords supplies the command's request and response types as C and S, which
        // is why the lambda has explicit template parameters; the row gives the matching names as
        // text.
        VisitCommandRecords(*command, [&]<class C, class S>(const CommandInfo& row) {
            RoundTrip<C>(std::string(row.Request));
            RoundTrip<S>(std::string(row.Response));
        });
    }
}

TEST(SocialRecordsTest, DeclaredRecordsWithoutCommandsRoundTrip)
{
    // Each name is both the key and the argument of the function found under it. A name absent
    // from the map makes at() throw, which fails the test; a record added to the map alone is not
    // run until it is listed here as well.
    for (const char* name : {"C_IsRankChanged", "S_IsRankChanged", "C_EnterNotiRoom", "S_EnterNotiRoom",
                             "C_RemoveSharedInviteCode", "S_RemoveSharedInviteCode", "C_TeamPlayCode",
                             "S_TeamPlayCode", "PartyRoomData"})
        SocialRecords().at(name)(name);
}

TEST(SocialRecordsTest, NamesEnumsAndNestedRecordsAsDeclared)
{
    C_GetCorpsChat chat;
    // The enum goes out as the number 2 and not by name, and the members left at their defaults do
    // not appear.
    chat.SupportQuery = SupportQueryMode::ClearHistroy;
    EXPECT_EQ(LJson::ToJson(chat, false, true), R"({"SupportQuery":2})");
    C_ShareInviteCode share;
    // InviteCode is assigned last but comes first in the expected text, so the order does not
    // follow the assignments. The whole string is compared, which fixes member order and spelling,
    // including the small r of removeOld.
    share.removeOld = true;
    share.PartyRoom = true;
    share.InviteCode = 12345;
    EXPECT_EQ(LJson::ToJson(share, false, true), R"({"InviteCode":12345,"removeOld":true,"PartyRoom":true})");

    // The adjoining raw strings form one JSON text. Members maps account ids to members, so the id
    // stands both as the key and inside the record.
    const auto room = LJson::FromJson<S_TeamPlayRoom>(
        R"({"RoomData":{"EnterCode":23456,"HostId":"h","Members":{"h":{"AccountId":"h","Name":"Host",)"
        R"("FactionLevel":7,"HaveTorkaPass":true,"CmdrIndex":2,"ReadyIndex":1}}}})",
        true);
    // This and the size check below stop the test before a null pointer is dereferenced or at() is
    // asked for a member that was not read.
    ASSERT_NE(room.RoomData, nullptr);
    EXPECT_EQ(room.RoomData->EnterCode, 23456);
    ASSERT_EQ(room.RoomData->Members.size(), 1u);
    const PartyMember& host = room.RoomData->Members.at("h");
    EXPECT_EQ(host.Name, "Host");
    EXPECT_EQ(host.FactionLevel, 7);
    EXPECT_TRUE(host.HaveTorkaPass);
    EXPECT_EQ(host.CmdrIndex, 2);
    EXPECT_EQ(host.ReadyIndex, 1);

    S_Friends friends;
    // The arguments are id, session time, faction, score and name. SU goes out as 3, and IsBattle,
    // false by default, is left out of the text.
    friends.Friends["a"] = Friend("a", 100, Faction::SU, 1200, "Ann");
    EXPECT_EQ(
        LJson::ToJson(friends, false, true),
        R"({"Friends":{"a":{"AccountId":"a","SessionTime":100,"Faction":3,"Score":1200,"Name":"Ann"}}})");
}

}  // namespace
}  // namespace Torka
