// The one table of the HTTP commands: all 122 paths with their server and records; the records of every
// path travel empty as the empty object and are read strictly through the table.
#include "Scripts/Share/CommandRecords.h"
#include "Share/RecordRoundTrip.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Torka {
namespace {

// Lists the names in the order in which ForEachMember visits them. Callers compare whole vectors,
// so a reordered, renamed or added member shows up as a difference.
template <class R> std::vector<std::string> MemberNames()
{
    std::vector<std::string> names;
    OstrelLib::LRecord<R>::ForEachMember([&](auto member) { names.emplace_back(member.name); });
    return names;
}

TEST(CommandRecordsTest, EveryPathHasItsRecordsAndTheEmptyRequestIsTheEmptyObject)
{
    // Has to be raised or lowered together with the table when a command is added or removed.
    ASSERT_EQ(CommandTable::All().size(), 122u);
    std::set<std::string> paths;
    for (const CommandInfo& command : CommandTable::All()) {
        // insert reports false in second when the path is already in the set, which would make a
        // lookup by path ambiguous.
        EXPECT_TRUE(paths.insert(std::string(command.Path)).second) << command.Path << " twice";
        EXPECT_NE(command.Dest, ServerCommDest::None) << command.Path;
        // A table row knows its records just by name at run time. VisitCommandRecords turns the
        // row into the two types, C for the request and S for the response, and passes them as
        // template arguments, since the lambda's parameter gives nothing to deduce them from.
        VisitCommandRecords(command, [&]<class C, class S>(const CommandInfo& row) {
            // Compares addresses: the visitor must hand on the very row of the table, not a copy.
            // This is also why the loop binds command by reference.
            EXPECT_EQ(&row, &command);
            // A request with nothing set writes no members at all, and the next check reads "{}"
            // strictly, so a request record must not have a member that is required on reading.
            EXPECT_EQ(LJson::ToJson(C{}, false, true), "{}") << command.Path;
            EXPECT_EQ(
                LJson::ToJson(LJson::FromJson<C>("{}", true, OstrelLib::LJsonRead::Strict), false, true),
                "{}")
                << command.Path;
            RoundTrip<C>(std::string(command.Request));
            // Responses are put through the round trip alone; the check for the empty object above
            // is made for requests.
            RoundTrip<S>(std::string(command.Response));
        });
    }
}

// Rows of the command table as the client sends them: path, server, request record and its members.
TEST(CommandRecordsTest, RowsNameTheRecordsTheClientSends)
{
    // Record names cannot be worked out from the path: DeleteAccount sends C_LoadAccount, and
    // ActivateSkin is answered with S_ApplySkin. The rows therefore spell out both names.
    const struct
    {
        const char* path;
        ServerCommDest dest;
        const char* request;
        const char* response;
        // In the record's own order and exact spelling, including the small first letter of
        // removeOld. An empty list means a request without members.
        std::vector<std::string> members;
    } rows[] = {
        {"Login",
         ServerCommDest::Gateway,
         "C_Login",
         "S_Login",
         {"AccountId", "PlatformId", "SubPlatformId", "Country", "DeviceLanguage", "ClientVersion",
          "TimeZone", "ConfirmOverride", "DatasheetHashes", "StringHash", "DeviceInfo", "Lang"}},
        {"DeleteAccount", ServerCommDest::Lobby, "C_LoadAccount", "S_LoadAccount", {}},
        {"EnterMatch",
         ServerCommDest::Primary,
         "C_EnterMatch",
         "S_EnterMatch",
         {"CmdrCategory", "PresetIndex", "CorpsName", "CorpsBadge", "DatasheetHash", "TeamPlayCode"}},
        {"ActivateSkin",
         ServerCommDest::Lobby,
         "C_ActivateSkin",
         "S_ApplySkin",
         {"Faction", "CardId", "SkinId"}},
        {"TakeFreeBoxReward", ServerCommDest::Lobby, "C_TakeFreeReward", "S_TakeReward", {"Faction"}},
        {"AttendanceCheat5", ServerCommDest::Lobby, "C_AttendanceCheck", "S_AttendanceCheck", {"Faction"}},
        {"TakeAttendanceReward",
         ServerCommDest::Lobby,
         "C_TakeAttendanceReward",
         "S_TakeAttendanceReward",
         {"AttendanceId", "Faction", "AttendanceType", "Day", "PresetNum", "SlotNum", "LineCount"}},
        {"PromotionReward",
         ServerCommDest::Lobby,
         "C_CrossPromotion",
         "S_CrossPromotion",
         {"AppPackageName", "PromotionCode"}},
        {"Ranking2",
         ServerCommDest::Primary,
         "C_Ranking2",
         "S_Ranking2",
         {"RankType", "UserFaction", "UserCorps", "PrevSeason", "Version"}},
        {"AcceptJoinCorps",
         ServerCommDest::Lobby,
         "C_AcceptJoinCorps",
         "S_AcceptJoinCorps",
         {"CorpsId", "CorpsName", "AccountId", "LastChatTime", "Accept"}},
        {"SupportCard",
         ServerCommDest::Lobby,
         "C_SupportCard",
         "S_SupportCard",
         {"CorpsId", "ReceiverId", "CardId", "CardCount", "Arena"}},
        {"RemoveFriend", ServerCommDest::Lobby, "C_Friends", "S_Friends", {"FriendAccountId"}},
        {"ShareInviteCode",
         ServerCommDest::Lobby,
         "C_ShareInviteCode",
         "S_ShareInviteCode",
         {"LastChatTime", "InviteCode", "CorpsId", "removeOld", "PartyRoom"}},
    };
    for (const auto& row : rows) {
        const CommandInfo* command = CommandTable::Find(row.path);
        // Stops the test, because the lines below dereference the pointer.
        ASSERT_NE(command, nullptr) << row.path;
        EXPECT_EQ(command->Dest, row.dest) << row.path;
        EXPECT_EQ(command->Request, row.request) << row.path;
        EXPECT_EQ(command->Response, row.response) << row.path;
        VisitCommandRecords(*command, [&]<class C, class S>(const CommandInfo&) {
            // Just the request's members are listed; the response is checked by its name above.
            EXPECT_EQ(MemberNames<C>(), row.members) << row.path;
        });
    }
}

// A request read through the table is read strictly: what does not fit is named.
TEST(CommandRecordsTest, ARequestThatDoesNotFitItsRecordIsRefusedNamingTheMember)
{
    // Four ways not to fit: a member the record lacks, a number where text is expected, an unknown
    // name for a choice, and a number out of range. 4294967296 is 2^32, one more than 32 bits can
    // hold, and must be refused instead of being cut down to 0.
    const struct
    {
        const char* path;
        const char* json;
        // Part of the error text. Where it is just the path, such as "$.Id", the test fixes which
        // member is named and leaves the wording open.
        const char* message;
    } cases[] = {
        {"Deck", R"({"PresetIndex":1,"Preset":2})", "$.Preset: unknown member"},
        {"BuyGold", R"({"GoldId":5})", "$.GoldId: expected a string"},
        {"CreateCorps", R"({"JoinType":"Nobody"})", "$.JoinType"},
        {"TakeMail", R"({"Id":4294967296})", "$.Id"},
    };
    for (const auto& c : cases) {
        const CommandInfo* command = CommandTable::Find(c.path);
        ASSERT_NE(command, nullptr) << c.path;
        VisitCommandRecords(*command, [&]<class C, class S>(const CommandInfo&) {
            // The try block sits inside the visitor because the request type C is known only
            // there.
            try {
                // The result is dropped: what counts is that reading throws. Without Strict this
                // test would not cover the way requests are read through the table.
                LJson::FromJson<C>(c.json, true, OstrelLib::LJsonRead::Strict);
                ADD_FAILURE() << c.path << ": " << c.json << " was read";
            } catch (const OstrelLib::FormatError& e) {
                // FormatError is the one type expected; another exception would leave the visitor
                // and fail the test without naming the case.
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                    << c.path << ": " << e.what();
            }
        });
    }
}

}  // namespace
}  // namespace Torka
